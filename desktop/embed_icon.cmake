# Writes a C++ source holding the raw RGBA pixels of the rendered icon.
# Usage: cmake -DRGBA=icon.rgba -DSIZE=64 -DOUT=window_icon_pixels.cpp -P embed_icon.cmake
file(READ ${RGBA} hex HEX)
math(EXPR expected "${SIZE} * ${SIZE} * 4 * 2")
string(LENGTH "${hex}" length)
if(NOT length EQUAL expected)
  message(FATAL_ERROR "${RGBA}: ${length} hex digits, expected ${expected}")
endif()
string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${hex}")
file(WRITE ${OUT} "// Generated from desktop/brenvik.svg at build time.\n"
                  "extern const int windowIconSize = ${SIZE};\n"
                  "extern const unsigned char windowIconPixels[] = {\n${bytes}};\n")
