// The main window as built: widgets, settings, focus order, resizing.
#include "paste_safe_input.h"
#include "window_fixture.h"

#include <FL/Fl_Button.H>
#include <FL/fl_draw.H>

#include <algorithm>
#include <string>

#include <typeinfo>

namespace {

// Expected state of one child widget. The colour is compared only for fields that have a handler;
// fields without one are checked against the toolkit's background colour, and button colours are
// not checked.
struct WidgetRow {
    bool isButton;
    Fl_Input** pointer; // null for a button
    int x, y, w, h;
    const char* label;
    int color; // -1: the toolkit's default
    Fl_Callback* callback;
};

// The handlers take a concrete widget type while the toolkit stores a generic callback type, so
// the cast gives both sides of the comparison one type. The overloads accept the two handler
// signatures and reject others at compile time.
Fl_Callback* cb(void (*f)(Fl_Input*, void*)) {
    return (Fl_Callback*)f;
}
Fl_Callback* cb(void (*f)(Fl_Button*, void*)) {
    return (Fl_Callback*)f;
}

// The window's widgets in creation order.
const WidgetRow widgetTable[] = {
    {false, &GUI_cubicinches, 5, 30, 100, 25, "Cubic inches", 14, cb(setCubicInches)},
    {false, &GUI_cc, 5, 60, 100, 25, "Cc", 14, cb(setCc)},
    {false, &GUI_cf, 5, 90, 100, 25, "Cf", 14, cb(setCf)},
    {false, &GUI_Rpm, 5, 120, 100, 25, "RPM", 10, cb(setRpm)},
    {false, &GUI_Cfm, 5, 150, 100, 25, "CFM", -1, nullptr},
    {false, &GUI_VolEff, 5, 180, 100, 25, "Vol. Eff. %", 1, cb(setVolEff)},
    {false, &GUI_Psi, 5, 210, 100, 25, "Psi", 132, cb(setPsi)},
    {false, &GUI_Bar, 5, 240, 100, 25, "Bar", 132, cb(setBar)},
    {false, &GUI_PresRatio, 5, 270, 100, 25, "Pres. Ratio", 132, cb(setPresRatio)},
    {false, &GUI_AirTempF, 5, 300, 100, 25, "Air Temp. F", 13, cb(setAirTempF)},
    {false, &GUI_AirTempC, 5, 330, 100, 25, "Air Temp. C", 13, cb(setAirTempC)},
    {false, &GUI_AdiaTempF, 5, 360, 100, 25, "Adia. Temp. F", -1, nullptr},
    {false, &GUI_AdiaTempC, 5, 390, 100, 25, "Adia. Temp. C", -1, nullptr},
    {false, &GUI_TurboEff, 200, 30, 100, 25, "Turbo Eff. %", 1, cb(setTurboEff)},
    {false, &GUI_BInterF, 200, 60, 100, 25, "B.Inter. F", -1, nullptr},
    {false, &GUI_BInterC, 200, 90, 100, 25, "B.Inter. C", -1, nullptr},
    {false, &GUI_InterEff, 200, 120, 100, 25, "Inter Eff. %", 1, cb(setInterEff)},
    {false, &GUI_TempDropF, 200, 150, 100, 25, "Temp. Drop F", -1, nullptr},
    {false, &GUI_TempDropC, 200, 180, 100, 25, "Temp. Drop C", -1, nullptr},
    {false, &GUI_AInterF, 200, 210, 100, 25, "A. Inter. F", -1, nullptr},
    {false, &GUI_AInterC, 200, 240, 100, 25, "A. Inter. C", -1, nullptr},
    {false, &GUI_PresDropPsi, 200, 270, 100, 25, "Pres. Drop. Psi", 172, cb(setPresDropPsi)},
    {false, &GUI_PresDropBar, 200, 300, 100, 25, "Pres. Drop. Bar", 172, cb(setPresDropBar)},
    {false, &GUI_AIDensity, 200, 330, 100, 25, "A.I.Density", -1, nullptr},
    {false, &GUI_CFMwithoutInter, 200, 390, 100, 25, "CFM without Inter.", -1, nullptr},
    {false, &GUI_CFMatmospheric, 200, 420, 100, 25, "CFM Atmospheric", -1, nullptr},
    {true, nullptr, 90, 455, 100, 30, "Exit", -1, cb(onExit)},
    {true, nullptr, 200, 455, 100, 30, "Compute", -1, cb(onCompute)},
    {false, &GUI_CFMwithInter, 200, 360, 100, 25, "CFM with  Inter.", -1, nullptr},
    {false, &GUI_FDensity, 5, 420, 100, 25, "F.Density", -1, nullptr},
};

} // namespace

TEST_F(WindowTest, WindowSettings) {
    // The typeid of the dereferenced pointer gives the dynamic type, so a subclass of the
    // double-buffered window would fail here.
    EXPECT_EQ(typeid(*window), typeid(Fl_Double_Window));
    EXPECT_STREQ(window->label(), "Brenvik");
    EXPECT_EQ(window->w(), 435);
    EXPECT_EQ(window->h(), 495);
    EXPECT_EQ(window->color(), 29u);
    EXPECT_TRUE(window->modal());
    // With the window as its own resizable, all children scale in proportion, which the resizing
    // test relies on.
    EXPECT_EQ(window->resizable(), window);
    EXPECT_EQ(window->children(), 30);
    // The window's default callback takes a window pointer and not a widget pointer, so it needs
    // the cast before it can be compared.
    EXPECT_EQ(window->callback(), (Fl_Callback*)Fl_Window::default_callback);
}

TEST_F(WindowTest, WidgetsMatchTheTableInCreationOrder) {
    // Table and children are walked with one index, so their sizes must agree before the loop
    // starts.
    ASSERT_EQ(window->children(), int(std::size(widgetTable)));
    for (int i = 0; i < window->children(); ++i) {
        const WidgetRow& row = widgetTable[i];
        Fl_Widget* w = window->child(i);
        SCOPED_TRACE(row.label);
        EXPECT_STREQ(w->label(), row.label);
        EXPECT_EQ(w->x(), row.x);
        EXPECT_EQ(w->y(), row.y);
        EXPECT_EQ(w->w(), row.w);
        EXPECT_EQ(w->h(), row.h);
        EXPECT_EQ(w->user_data(), nullptr);
        if (row.isButton) {
            EXPECT_EQ(typeid(*w), typeid(Fl_Button));
            EXPECT_EQ(w->callback(), row.callback);
            // Buttons have to stop here: their row has a null pointer, which the field checks
            // below dereference.
            continue;
        }
        // An Fl_Input whose only addition is the repair of pasted text.
        EXPECT_EQ(typeid(*w), typeid(PasteSafeInput));
        EXPECT_EQ(w, *row.pointer);
        Fl_Input* field = *row.pointer;
        EXPECT_EQ(field->box(), FL_FLAT_BOX);
        EXPECT_EQ(field->align(), FL_ALIGN_RIGHT);
        // With this setting an edited field runs its callback when it is left, not at each
        // keystroke.
        EXPECT_EQ(field->when(), FL_WHEN_RELEASE);
        EXPECT_FALSE(field->readonly());
        EXPECT_STREQ(field->value(), "");
        if (row.callback) {
            EXPECT_EQ(field->callback(), row.callback);
            EXPECT_EQ(field->color(), Fl_Color(row.color));
        } else {
            EXPECT_EQ(field->callback(), Fl_Widget::default_callback);
            EXPECT_EQ(field->color(), FL_BACKGROUND2_COLOR);
        }
    }
}

// The widget table names colours by palette index, so this fixes the red, green and blue values
// behind those indices. A changed palette would alter the window while the index checks still
// passed.
TEST_F(WindowTest, PaletteIndicesAreTheNamedColours) {
    struct {
        Fl_Color index;
        unsigned char r, g, b;
    } colours[] = {{14, 56, 142, 142},  {10, 113, 198, 113},
                   {1, 255, 0, 0},      {132, 255, 145, 63},
                   {13, 142, 56, 142},  {172, 255, 145, 127},
                   {29, 192, 192, 192}, {FL_BACKGROUND2_COLOR, 255, 255, 255}};
    for (const auto& c : colours) {
        unsigned char r, g, b;
        Fl::get_color(c.index, r, g, b);
        EXPECT_EQ(r, c.r) << c.index;
        EXPECT_EQ(g, c.g) << c.index;
        EXPECT_EQ(b, c.b) << c.index;
    }
}

// Tab order comes from creation order, not from position: Exit and Compute sit below the
// intercooled CFM field but come before it. Starting near the end covers both the buttons and the
// wrap from F.Density to Cubic inches; Shift+Tab then crosses the same seam backwards.
TEST_F(WindowTest, TabFollowsCreationOrderAndWrapsAround) {
    focus(GUI_CFMatmospheric);
    const char* expected[] = {"Exit",      "Compute",      "CFM with  Inter.",
                              "F.Density", "Cubic inches", "Cc"};
    for (const char* label : expected) {
        key(FL_Tab, "\t");
        // Ends the test if Tab left no widget focused, since the next line reads the label through
        // that pointer.
        ASSERT_NE(Fl::focus(), nullptr);
        EXPECT_STREQ(Fl::focus()->label(), label);
    }
    key(FL_Tab, "\t", FL_SHIFT);
    EXPECT_EQ(Fl::focus(), GUI_cubicinches);
    key(FL_Tab, "\t", FL_SHIFT);
    EXPECT_EQ(Fl::focus(), GUI_FDensity);
}

TEST_F(WindowTest, ResizingScalesEveryWidget) {
    // Twice the built size of 435 by 495, so each position and extent must come out exactly
    // doubled, with no rounding to allow for.
    window->resize(window->x(), window->y(), 870, 990);
    Fl::check();
    for (int i = 0; i < window->children(); ++i) {
        const WidgetRow& row = widgetTable[i];
        Fl_Widget* w = window->child(i);
        EXPECT_EQ(w->x(), 2 * row.x) << row.label;
        EXPECT_EQ(w->y(), 2 * row.y) << row.label;
        EXPECT_EQ(w->w(), 2 * row.w) << row.label;
        EXPECT_EQ(w->h(), 2 * row.h) << row.label;
    }
    // The window is shared by the whole suite, so later tests need the original size back. The
    // checks above do not abort on failure, so this is reached even when one of them fails.
    window->resize(window->x(), window->y(), 435, 495);
    Fl::check();
    EXPECT_EQ(GUI_FDensity->y(), 420);
}

// A field without a handler accepts typing, but the text stays in the field: nothing is traced and
// the stored CFM keeps its start value of 0.
TEST_F(WindowTest, TypingIntoAnOutputFieldRunsNothing) {
    type(GUI_Cfm, "123");
    focus(GUI_AIDensity);
    EXPECT_STREQ(GUI_Cfm->value(), "123");
    EXPECT_TRUE(takeTrace().empty());
    EXPECT_EQ(my.cfm, 0);
}

// Every label is drawn whole: it ends, with a few pixels to spare, before the next
// widget to its right in the same row or before the window's edge.
TEST_F(WindowTest, EveryLabelEndsBeforeTheNextWidgetOrTheEdge) {
    const int spare = 3;
    for (Fl_Input* field : allFields()) {
        SCOPED_TRACE(field->label());
        // Starts at the window's right edge and shrinks to the nearest widget on the right. For
        // the left column the limit is 200, so with the field ending at 105 and 3 pixels spare a
        // label may be 92 pixels wide.
        int limit = window->w();
        for (int i = 0; i < window->children(); ++i) {
            Fl_Widget* other = window->child(i);
            // Two widgets share a row when their vertical spans overlap; spans that merely touch
            // do not count.
            const bool sameRow =
                other->y() < field->y() + field->h() && field->y() < other->y() + other->h();
            // The strict comparison leaves out the field itself as well as anything in its own
            // column or to its left.
            if (sameRow && other->x() > field->x())
                limit = std::min(limit, other->x());
        }
        // Measuring uses the current drawing font, so the label's font has to be selected first.
        fl_font(field->labelfont(), field->labelsize());
        // The width must go in as 0, because a nonzero value would be taken as a wrapping width.
        int width = 0, height = 0;
        fl_measure(field->label(), width, height, 0);
        EXPECT_LE(field->x() + field->w() + width + spare, limit)
            << "label is " << width << " px wide at size " << field->labelsize();
        EXPECT_EQ(field->labelsize(), GUI_cubicinches->labelsize()) << "all fields alike";
    }
}

namespace {

// How far a field's text is scrolled to the left when drawn; 0 shows its first character.
int scrolledBy(Fl_Input* field) {
    // The scroll offset is a protected member. The using declaration makes it nameable from
    // outside, and no Peek object is ever created.
    struct Peek : Fl_Input {
        using Fl_Input_::xscroll;
    };
    // The pointer's type still belongs to Fl_Input_, where the member is declared, so it can be
    // applied to an ordinary field without casting the field.
    int (Fl_Input_::*xscroll)() const = &Peek::xscroll;
    return (field->*xscroll)();
}

} // namespace

TEST_F(WindowTest, AWrittenTextWiderThanItsFieldShowsItsFirstCharacter) {
    // Cubic inches -1.23456789e-300 makes Cc -2.02308e-299, wider than the field.
    enter(GUI_cubicinches, "-1.23456789e-300");
    const char* text = GUI_cc->value();
    fl_font(GUI_cc->textfont(), GUI_cc->textsize());
    // Guards the premise: if the text fitted, the field would have no reason to scroll and the
    // checks below would prove nothing.
    ASSERT_GT(fl_width(text), GUI_cc->w()) << text;
    window->redraw();
    // Draws at once, so that the offset read next is the one used on screen and not one from
    // before the new text.
    Fl::flush();
    EXPECT_EQ(scrolledBy(GUI_cc), 0) << text;
    EXPECT_EQ(scrolledBy(GUI_cf), 0) << GUI_cf->value();

    // Compute writes the same way.
    press("Compute");
    window->redraw();
    Fl::flush();
    for (Fl_Input* field : computedFields())
        EXPECT_EQ(scrolledBy(field), 0) << field->label() << " " << field->value();
}

// Tab and Enter move the focus on before the field left behind runs its handler; when
// that handler rewrites the field now focused, its whole text is selected again.
TEST_F(WindowTest, AFocusedFieldThatIsRewrittenHasItsWholeTextSelected) {
    // Neighbouring fields in creation order where leaving the first moves focus to the second and
    // its handler rewrites that second field.
    struct Case {
        Fl_Input** from;
        Fl_Input** to;
    } cases[] = {{&GUI_cubicinches, &GUI_cc},
                 {&GUI_Psi, &GUI_Bar},
                 {&GUI_AirTempF, &GUI_AirTempC},
                 {&GUI_PresDropPsi, &GUI_PresDropBar}};
    for (const Case& c : cases)
        for (int leaveKey : {FL_Tab, FL_Enter}) {
            SCOPED_TRACE(std::string((*c.from)->label()) +
                         (leaveKey == FL_Tab ? " Tab" : " Enter"));
            // The reset drops focus before it clears the model, so a handler still pending from
            // the 7 typed in the previous round runs first and cannot disturb this one.
            resetState();
            type(*c.from, "100");
            key(leaveKey, leaveKey == FL_Tab ? "\t" : "\r");
            ASSERT_EQ(Fl::focus(), *c.to);
            const int size = (*c.to)->size();
            // An empty field would satisfy the selection checks with both ends at 0, so the
            // handler must have written something.
            ASSERT_GT(size, 0);
            // Cursor and mark may lie at either end of the selection, so the smaller must be 0 and
            // the larger the text length.
            EXPECT_EQ(std::min((*c.to)->position(), (*c.to)->mark()), 0);
            EXPECT_EQ(std::max((*c.to)->position(), (*c.to)->mark()), size);
            // Shows the effect for the user: one typed digit replaces the whole rewritten text
            // instead of being inserted into it.
            key('7', "7");
            EXPECT_STREQ((*c.to)->value(), "7");
        }
}
