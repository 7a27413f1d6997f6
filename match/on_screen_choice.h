// A choice whose menu opens on the screen: the toolkit's own opens with the chosen entry
// over the choice, which puts the entries above it off the screen's top when the choice
// is near it. Here the menu is moved down just far enough, the chosen entry still chosen,
// so that the keys move from it as before.
#ifndef BRENVIK_MATCH_ON_SCREEN_CHOICE_H
#define BRENVIK_MATCH_ON_SCREEN_CHOICE_H

#include <FL/Fl_Choice.H>

class OnScreenChoice : public Fl_Choice {
  public:
    OnScreenChoice(int x, int y, int w, int h, const char* label = nullptr)
        : Fl_Choice(x, y, w, h, label) {}
    int handle(int event) override;
    // Where the menu's top would stand on the screen as the toolkit opens it, and how
    // far down it is moved to stand on it (0 where it does already).
    int menuTop() const;
    int menuShift() const;
};

#endif
