// Reads another program's clipboard or primary selection from the X server.
#ifndef BRENVIK_UI_SELECTION_READER_H
#define BRENVIK_UI_SELECTION_READER_H

#include <string>

enum class SelectionRead {
    received,    // the owner sent its text (possibly empty)
    ownedHere,   // this program owns it: the toolkit pastes it without the server
    unavailable, // no owner, refused, or no answer in time
};

// Asks the owner for its text as UTF8_STRING and waits for it, large (incremental)
// transfers included. Keeps at most the first 4 MiB; the bytes are as sent, unchecked.
// The toolkit's own receiving code crashes on transfers of about a megabyte or more.
SelectionRead readSelection(bool clipboard, std::string& bytes);

#endif
