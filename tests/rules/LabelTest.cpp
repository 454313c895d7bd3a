// Labels size themselves to their text, line by line in the backend's
// metric, and not before their form first shows.
#include "tests/rules/RuleTest.h"

namespace {

using Label = RuleTest;

constexpr int kLine = 11 + Recording::kLineLeading; // the default font's height
constexpr int kChar = Recording::kCharWidth;

struct TSized {
    const char* Caption;
    std::vector<std::string> Lines;
    int Width;
    int Height;
};

const TSized kSized[] = {
    {"Convert", {"Convert"}, 7 * kChar, kLine},
    {"", {""}, 0, kLine},
    {"A&B", {"A&B"}, 3 * kChar, kLine}, // shown literally
    {"ab\nlonger line\nx", {"ab", "longer line", "x"}, 11 * kChar, 3 * kLine},
    {"last\n", {"last", ""}, 4 * kChar, 2 * kLine},
    {"caf\xC3\xA9", {"caf\xC3\xA9"}, 4 * kChar, kLine},
};

} // namespace

TEST_F(Label, SizesItselfToItsLines) {
    TForm* form = MakeForm("Labels");
    form->Show();
    for (const TSized& sized : kSized) {
        SCOPED_TRACE(sized.Caption);
        TLabel* label = Add<TLabel>(form, 0, 10, 20, 1, 1);
        label->SetCaption(sized.Caption);
        auto& widget = Recording::Of<TRecordedLabel>(*label);
        EXPECT_EQ(widget.Lines, sized.Lines);
        EXPECT_EQ(widget.Left, 10);
        EXPECT_EQ(widget.Top, 20);
        EXPECT_EQ(widget.Width, sized.Width);
        EXPECT_EQ(widget.Height, sized.Height);
        EXPECT_EQ(label->Width(), sized.Width);
        delete label;
    }
}

TEST_F(Label, FollowsItsFont) {
    TForm* form = MakeForm("Labels");
    form->Show();
    TLabel* label = Add<TLabel>(form);
    label->SetCaption("one\ntwo");
    label->Font().SetHeight(20);
    EXPECT_EQ(Recording::Of<TRecordedLabel>(*label).Height, 2 * (20 + Recording::kLineLeading));
    EXPECT_EQ(Recording::Of<TRecordedLabel>(*label).Font.Height(), 20);
}

TEST_F(Label, IsMeasuredOnlyOnceItsFormShows) {
    TForm* form = MakeForm("Labels");
    TGroupBox* group = Add<TGroupBox>(form);
    TLabel* label = Add<TLabel>(group, 0, 5, 6, 0, 0);
    label->SetCaption("Hidden\nfor now");
    label->Font().SetHeight(13);
    EXPECT_EQ(Recording::State().LineExtents, 0);
    EXPECT_EQ(Recording::Of<TRecordedLabel>(*label).Width, 0);
    // The lines are there to draw already.
    EXPECT_EQ(Recording::Of<TRecordedLabel>(*label).Lines.size(), 2u);

    form->Show();
    EXPECT_EQ(Recording::Of<TRecordedLabel>(*label).Width, 7 * kChar);
    EXPECT_EQ(Recording::Of<TRecordedLabel>(*label).Height, 2 * (13 + Recording::kLineLeading));
    // From then on every change measures at once, hidden or not.
    form->Hide();
    label->SetCaption("Shorter");
    EXPECT_EQ(label->Width(), 7 * kChar);
    EXPECT_EQ(label->Height(), 13 + Recording::kLineLeading);
}
