// Where forms come up, how they are framed and how layouts scale.
#include "vcl/Placement.h"
#include "tests/rules/RuleTest.h"

namespace {

struct TCentred {
    TRect Desktop;
    TRect Frame;
    int Width;
    int Height;
    TPoint Client;
};

const TCentred kCentred[] = {
    // Centred by the outer size: (1280 - 408) / 2 + 4, (1024 - 328) / 2 + 24.
    {{0, 0, 1280, 1024}, {4, 24, 4, 4}, 400, 300, {440, 372}},
    {{0, 0, 1280, 1024}, {}, 400, 300, {440, 362}},
    // Odd leftovers round down.
    {{0, 0, 1281, 1025}, {1, 1, 0, 0}, 100, 100, {591, 463}},
    // A desktop that does not start at the origin.
    {{1280, 100, 2560, 1124}, {4, 24, 4, 4}, 400, 300, {1720, 472}},
    // Too big for the desktop: the outer corner at the desktop's corner.
    {{0, 0, 800, 600}, {4, 24, 4, 4}, 1000, 700, {4, 24}},
    {{1280, 100, 2080, 700}, {4, 24, 4, 4}, 1000, 700, {1284, 124}},
    // A screen left of the primary one makes the desktop start at a
    // negative x: the window is centred there, not pushed to x = 0.
    {{-1280, 0, 1280, 1024}, {4, 24, 4, 4}, 400, 300, {-200, 372}},
    {{-1280, -200, 0, 824}, {4, 24, 4, 4}, 1400, 1100, {-1276, -176}},
};

struct TMulDiv {
    int A;
    int Numerator;
    int Denominator;
    int Result;
};

const TMulDiv kMulDivs[] = {
    {10, 3, 2, 15},
    {5, 3, 2, 8},
    {-5, 3, 2, -8},
    {5, -3, 2, -8},
    {5, 3, -2, -8},
    {-5, -3, 2, 8},
    {-5, 3, -2, 8},
    {7, 144, 96, 11},
    {11, 120, 96, 14},
    {1, 1, 3, 0},
    {2, 1, 3, 1},
    {-2, 1, 3, -1},
    {0, 5, 7, 0},
    {3, 0, 7, 0},
    {5, 7, 0, -1},                  // the Win32 MulDiv's answer
    {2000000, 3000, 1000, 6000000}, // no overflow in between
};

struct TFrameCase {
    TFormBorderStyle Style;
    unsigned Icons;
    bool Main;
    TNativeFrame Frame; // Resizable, Dialog, CloseBox, Minimize, Maximize, Main
};

constexpr unsigned kAllIcons = biSystemMenu | biMinimize | biMaximize;

const TFrameCase kFrames[] = {
    {bsSizeable, kAllIcons, true, {true, false, true, true, true, true}},
    {bsSizeable, kAllIcons, false, {true, false, true, true, true, false}},
    // Fixed size: no maximising.
    {bsSingle, kAllIcons, true, {false, false, true, true, false, true}},
    // A dialog's frame has the close box only.
    {bsDialog, biSystemMenu, false, {false, true, true, false, false, false}},
    {bsDialog, kAllIcons, false, {false, true, true, false, false, false}},
    // Without the system menu no title-bar button at all.
    {bsSizeable, biMinimize | biMaximize, false, {true, false, false, false, false, false}},
    {bsSizeable, biSystemMenu | biMinimize, false, {true, false, true, true, false, false}},
    {bsSizeable, biSystemMenu | biMaximize, false, {true, false, true, false, true, false}},
};

} // namespace

TEST(Placement, CentresTheOuterWindowOnTheDesktop) {
    for (const TCentred& c : kCentred) {
        TPoint at = CentredClientPosition(c.Desktop, c.Frame, c.Width, c.Height);
        EXPECT_EQ(at.X, c.Client.X) << c.Desktop.Left << "," << c.Width;
        EXPECT_EQ(at.Y, c.Client.Y) << c.Desktop.Top << "," << c.Height;
    }
}

TEST(Placement, RoundedMulDivRoundsHalfAwayFromZero) {
    for (const TMulDiv& m : kMulDivs) {
        EXPECT_EQ(RoundedMulDiv(m.A, m.Numerator, m.Denominator), m.Result)
            << m.A << " * " << m.Numerator << " / " << m.Denominator;
    }
}

TEST(Placement, FrameFollowsBorderStyleAndIcons) {
    for (const TFrameCase& c : kFrames) {
        TNativeFrame frame = FrameOf(c.Style, c.Icons, c.Main);
        SCOPED_TRACE(testing::Message() << "style " << c.Style << " icons " << c.Icons);
        EXPECT_EQ(frame.Resizable, c.Frame.Resizable);
        EXPECT_EQ(frame.Dialog, c.Frame.Dialog);
        EXPECT_EQ(frame.CloseBox, c.Frame.CloseBox);
        EXPECT_EQ(frame.Minimize, c.Frame.Minimize);
        EXPECT_EQ(frame.Maximize, c.Frame.Maximize);
        EXPECT_EQ(frame.Main, c.Frame.Main);
    }
}

using FormPlacement = RuleTest;

TEST_F(FormPlacement, FirstShowingAtTheDesignedPlaceLaterOnesWhereLeft) {
    TForm* main = MakeForm("Main", 200, 150);
    TForm* dialog = MakeForm("Dialog", 30, 40, 320, 240);
    dialog->SetBorderStyle(bsDialog);
    dialog->SetBorderIcons(biSystemMenu);
    dialog->SetPosition(poDesktopCenter);
    main->Show();
    dialog->Show();
    dialog->Hide();
    dialog->Show();

    TRecordedForm& mainWindow = Window(main);
    ASSERT_EQ(mainWindow.Showings.size(), 1u);
    EXPECT_TRUE(mainWindow.Showings[0].Place);
    EXPECT_FALSE(mainWindow.Showings[0].Centre);
    EXPECT_EQ(mainWindow.Showings[0].Left, 200);
    EXPECT_EQ(mainWindow.Showings[0].Top, 150);
    EXPECT_TRUE(mainWindow.Frame.Main);

    TRecordedForm& dialogWindow = Window(dialog);
    ASSERT_EQ(dialogWindow.Showings.size(), 2u);
    EXPECT_TRUE(dialogWindow.Showings[0].Place);
    EXPECT_TRUE(dialogWindow.Showings[0].Centre);
    EXPECT_FALSE(dialogWindow.Showings[1].Place);
    // Framed once, before it first shows, by its own style.
    EXPECT_EQ(dialogWindow.FrameSets, 1);
    EXPECT_TRUE(dialogWindow.Frame.Dialog);
    EXPECT_FALSE(dialogWindow.Frame.Main);
    TPoint centred = CentredClientPosition(Recording::State().Desktop, Recording::kFrame, 320, 240);
    EXPECT_EQ(dialogWindow.Position.X, centred.X);
    EXPECT_EQ(dialogWindow.Position.Y, centred.Y);
}

namespace {

// Laid out for 96 pixels per inch, as a unit lays its form out.
class TLaidOutForm : public TForm {
  public:
    explicit TLaidOutForm(TControl* owner) : TForm(owner) {
        SetScaled(ScaledNext);
        SetBounds(50, 60, 201, 101);
        Edit = new TEdit(this);
        Edit->SetParent(this);
        Edit->SetBounds(7, 9, 101, 21);
        Edit->Font().SetHeight(11);
    }
    TEdit* Edit;
    static inline bool ScaledNext = true;
};

} // namespace

TEST_F(FormPlacement, AScaledFormGrowsToTheScreenButKeepsItsPosition) {
    struct TScaleCase {
        int Dpi;
        bool Scaled;
        TRect Form; // left, top, width, height
        TRect Edit; // the same
        int FontHeight;
    };
    const TScaleCase cases[] = {
        {96, true, {50, 60, 201, 101}, {7, 9, 101, 21}, 11},
        // 1.5 times, halves away from zero.
        {144, true, {50, 60, 302, 152}, {11, 14, 152, 32}, 17},
        {120, true, {50, 60, 251, 126}, {9, 11, 126, 26}, 14},
        {144, false, {50, 60, 201, 101}, {7, 9, 101, 21}, 11},
    };
    for (const TScaleCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.Dpi << " dpi, scaled " << c.Scaled);
        Recording::State().Dpi = c.Dpi;
        TLaidOutForm::ScaledNext = c.Scaled;
        TLaidOutForm* form = nullptr;
        Application->CreateForm(form);
        TRecordedForm& window = Window(form);
        EXPECT_EQ(window.Left, c.Form.Left);
        EXPECT_EQ(window.Top, c.Form.Top);
        EXPECT_EQ(window.Width, c.Form.Right);
        EXPECT_EQ(window.Height, c.Form.Bottom);
        auto& edit = Recording::Of<TRecordedEdit>(*form->Edit);
        EXPECT_EQ(edit.Left, c.Edit.Left);
        EXPECT_EQ(edit.Top, c.Edit.Top);
        EXPECT_EQ(edit.Width, c.Edit.Right);
        EXPECT_EQ(edit.Height, c.Edit.Bottom);
        EXPECT_EQ(edit.Font.Height(), c.FontHeight);
    }
}
