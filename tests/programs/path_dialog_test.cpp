// The file dialog in-process: a path typed key by key is taken as typed.
// The test framework comes first: the toolkit's headers bring X11's macros.
#include <gtest/gtest.h>

#include "path_dialog.h"

#include <FL/Fl.H>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <sys/stat.h>

namespace {

class PathDialogTest : public ::testing::Test {
  protected:
    void SetUp() override {
        std::string pattern = "/tmp/brenvik-dialog-test-XXXXXX";
        ASSERT_NE(mkdtemp(&pattern[0]), nullptr);
        folder = pattern;
        ASSERT_EQ(mkdir((folder + "/sub dir").c_str(), 0700), 0);
        std::ofstream(folder + "/sub dir/map.csv") << "curve\n";
        std::ofstream(folder + "/notes.txt") << "x\n";
    }
    void TearDown() override {
        if (d)
            deletePathDialog(d);
        Fl::check();
        std::system(("rm -rf '" + folder + "'").c_str());
    }

    void open(bool saving) {
        d = makePathDialog(saving ? "Save" : "Open", saving, folder, "*.[Cc][Ss][Vv]");
        d->window->show();
        Fl::check();
        Fl::focus(d->path);
    }

    void key(int keysym, const char* text) {
        static char buffer[8];
        std::strncpy(buffer, text, sizeof buffer - 1);
        Fl::e_keysym = keysym;
        Fl::e_text = buffer;
        Fl::e_length = int(std::strlen(buffer));
        Fl::e_state = 0;
        Fl::handle(FL_KEYBOARD, d->window);
    }

    // Clears the field and types the text one key at a time.
    void type(const std::string& text) {
        d->path->position(0, d->path->size());
        key(FL_BackSpace, "");
        for (char c : text) {
            const char one[2] = {c, 0};
            key(static_cast<unsigned char>(c), one);
        }
    }

    std::string folder;
    PathDialog* d = nullptr;
};

} // namespace

TEST_F(PathDialogTest, APathTypedKeyByKeyIsTakenAsTyped) {
    open(false);
    const std::string path = folder + "/sub dir/map.csv";
    type(path);
    EXPECT_EQ(std::string(d->path->value()), path);
    EXPECT_EQ(d->folder, folder + "/sub dir/"); // the list followed the typing
    key(FL_Enter, "\r");
    EXPECT_TRUE(d->finished);
    EXPECT_EQ(d->chosen, path);
}

// The list holds the line.
static bool lists(const PathDialog& d, const std::string& name) {
    for (int line = 1; line <= d.files->size(); ++line)
        if (name == d.files->text(line))
            return true;
    return false;
}

TEST_F(PathDialogTest, AFolderIsListedAMissingFileSaysSoAndEscapeCancels) {
    open(false);
    // Folders and maps are listed, other files not.
    EXPECT_TRUE(lists(*d, "sub dir/"));
    EXPECT_FALSE(lists(*d, "notes.txt"));
    type("sub dir");
    key(FL_Enter, "\r");
    EXPECT_FALSE(d->finished);
    EXPECT_EQ(d->folder, folder + "/sub dir/");
    EXPECT_EQ(std::string(d->path->value()), folder + "/sub dir/");
    EXPECT_TRUE(lists(*d, "map.csv"));

    type(folder + "/missing.csv");
    key(FL_Enter, "\r");
    EXPECT_FALSE(d->finished);
    EXPECT_EQ(std::string(d->message->label()),
              "\"" + folder + "/missing.csv\": no such file or directory");
    key(FL_Escape, "\033");
    EXPECT_TRUE(d->finished);
    EXPECT_EQ(d->chosen, "");
}

// A name without a folder is saved in the folder listed; a new file needs no asking.
TEST_F(PathDialogTest, ANameAloneIsSavedInTheFolderListed) {
    open(true);
    type("rows.CSV");
    key(FL_Enter, "\r");
    EXPECT_TRUE(d->finished);
    EXPECT_EQ(d->chosen, folder + "/rows.CSV");
}
