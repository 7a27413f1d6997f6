// Fuzz target: the model alone, with arbitrary doubles in every input, through
// the setters and by direct writes, then computeAll and print.
#include "model/turbo.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <sstream>

namespace {

struct Reader {
    const uint8_t* data;
    size_t size;
    size_t pos = 0;

    double next() {
        double x = 0;
        if (pos + sizeof x <= size)
            std::memcpy(&x, data + pos, sizeof x);
        pos += sizeof x;
        return x;
    }
    uint8_t byte() { return pos < size ? data[pos++] : 0; }
};

void fill(brenvik& m, Reader& in) {
    const uint8_t how = in.byte();
    switch (how % 4) {
    case 0:
        m.vol.setCi(in.next());
        break;
    case 1:
        m.vol.setCc(in.next());
        break;
    case 2:
        m.vol.setCf(in.next());
        break;
    default:
        m.vol.ci = in.next();
        m.vol.cf = in.next();
        m.vol.cc = in.next();
    }
    m.rpm = in.next();
    m.volEff = in.next();
    m.presRatio = in.next();
    if (how & 4)
        m.pres.setBar(in.next());
    else
        m.pres.setPsia(in.next());
    switch ((how >> 3) % 4) {
    case 0:
        m.temp_air.setF(in.next());
        break;
    case 1:
        m.temp_air.setC(in.next());
        break;
    case 2:
        m.temp_air.setR(in.next());
        break;
    default:
        m.temp_air.f = in.next();
        m.temp_air.r = in.next();
        m.temp_air.c = in.next();
    }
    m.turbo_eff = in.next();
    m.inter_eff = in.next();
    if (how & 32)
        m.pres_drop.setBar(in.next());
    else
        m.pres_drop.setPsia(in.next());
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static std::ostringstream sink;
    std::streambuf* old = std::cout.rdbuf(sink.rdbuf());

    brenvik first{};
    first.init();
    Reader in{data, size};
    fill(first, in);
    brenvik second = first;
    first.computeAll();
    first.print();
    // Results depend on the inputs alone: a second run from a copy taken
    // before computing must give the same bytes.
    second.computeAll();
    second.computeAll();
    if (std::memcmp(&first, &second, sizeof first) != 0)
        std::abort();
    sink.str("");
    std::cout.rdbuf(old);
    return 0;
}
