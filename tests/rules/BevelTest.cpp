// The lines a panel's bevels and a bevel control are drawn with.
#include "tests/rules/RuleTest.h"
#include "vcl/Bevels.h"

// Beside TNativeLine, where the comparisons look for them.
static bool operator==(const TNativeLine& a, const TNativeLine& b) {
    return a.X1 == b.X1 && a.Y1 == b.Y1 && a.X2 == b.X2 && a.Y2 == b.Y2 && a.Color == b.Color;
}

static std::ostream& operator<<(std::ostream& out, const TNativeLine& line) {
    return out << "(" << line.X1 << "," << line.Y1 << ")-(" << line.X2 << "," << line.Y2 << ") "
               << std::hex << line.Color << std::dec;
}

namespace {

constexpr TColor kShadow = clBtnShadow;
constexpr TColor kLight = clBtnHighlight;

using Lines = std::vector<TNativeLine>;

// Top, left, bottom, right of one ring.
Lines Ring(int x, int y, int w, int h, TColor topLeft, TColor bottomRight) {
    return {{x, y, x + w - 1, y, topLeft},
            {x, y, x, y + h - 1, topLeft},
            {x, y + h - 1, x + w - 1, y + h - 1, bottomRight},
            {x + w - 1, y, x + w - 1, y + h - 1, bottomRight}};
}

Lines Join(std::initializer_list<Lines> parts) {
    Lines all;
    for (const Lines& part : parts) {
        all.insert(all.end(), part.begin(), part.end());
    }
    return all;
}

struct TPanelCase {
    int Width, Height;
    TBevelCut Outer, Inner;
    int BevelWidth;
    Lines Expected;
};

struct TBevelCase {
    int Width, Height;
    TBevelCut Style;
    Lines Expected;
};

using Bevels = RuleTest;

} // namespace

TEST(BevelLines, PanelRingsFromTheEdgeInwards) {
    const TPanelCase cases[] = {
        {4, 3, bvRaised, bvNone, 1, Ring(0, 0, 4, 3, kLight, kShadow)},
        {4, 3, bvLowered, bvNone, 1, Ring(0, 0, 4, 3, kShadow, kLight)},
        {10, 8, bvNone, bvNone, 1, {}},
        // The inner bevel starts where the outer one ends.
        {10, 8, bvRaised, bvLowered, 1,
         Join({Ring(0, 0, 10, 8, kLight, kShadow), Ring(1, 1, 8, 6, kShadow, kLight)})},
        {10, 8, bvNone, bvLowered, 1, Ring(0, 0, 10, 8, kShadow, kLight)},
        {10, 8, bvLowered, bvRaised, 2,
         Join({Ring(0, 0, 10, 8, kShadow, kLight), Ring(1, 1, 8, 6, kShadow, kLight),
               Ring(2, 2, 6, 4, kLight, kShadow), Ring(3, 3, 4, 2, kLight, kShadow)})},
        // Rings that do not fit are left out.
        {3, 3, bvRaised, bvRaised, 2,
         Join({Ring(0, 0, 3, 3, kLight, kShadow), Ring(1, 1, 1, 1, kLight, kShadow)})},
        {0, 0, bvRaised, bvNone, 1, {}},
    };
    for (const TPanelCase& c : cases) {
        EXPECT_EQ(PanelLines(c.Width, c.Height, c.Outer, c.Inner, c.BevelWidth), c.Expected)
            << c.Width << "x" << c.Height << " outer " << c.Outer << " inner " << c.Inner
            << " width " << c.BevelWidth;
    }
}

TEST(BevelLines, ABoxOrAnEtchedLineTwoPixelsThick) {
    const TBevelCase cases[] = {
        {20, 10, bvLowered, Ring(0, 0, 20, 10, kShadow, kLight)},
        {20, 10, bvRaised, Ring(0, 0, 20, 10, kLight, kShadow)},
        {20, 10, bvNone, {}},
        {100, 2, bvLowered, {{0, 0, 99, 0, kShadow}, {0, 1, 99, 1, kLight}}},
        {100, 2, bvRaised, {{0, 0, 99, 0, kLight}, {0, 1, 99, 1, kShadow}}},
        {2, 50, bvLowered, {{0, 0, 0, 49, kShadow}, {1, 0, 1, 49, kLight}}},
        {2, 50, bvRaised, {{0, 0, 0, 49, kLight}, {1, 0, 1, 49, kShadow}}},
        {0, 2, bvLowered, {}},
    };
    for (const TBevelCase& c : cases) {
        EXPECT_EQ(BevelLines(c.Width, c.Height, c.Style), c.Expected)
            << c.Width << "x" << c.Height << " style " << c.Style;
    }
}

TEST_F(Bevels, PanelsAndBevelsPushTheirLinesAndTheirParentsColour) {
    TForm* form = MakeForm("Bevels");
    form->SetColor(clRed);
    TPanel* panel = Add<TPanel>(form, 0, 0, 0, 50, 20);
    auto& panelWidget = Recording::Of<TRecordedPanel>(*panel);
    EXPECT_EQ(panelWidget.Lines, PanelLines(50, 20, bvRaised, bvNone, 1));
    panel->SetBevels(bvLowered, bvRaised, 2);
    panel->SetBounds(0, 0, 60, 30);
    EXPECT_EQ(panelWidget.Lines, PanelLines(60, 30, bvLowered, bvRaised, 2));

    TBevel* bevel = Add<TBevel>(panel, 0, 4, 4, 40, 2);
    auto& bevelWidget = Recording::Of<TRecordedBevel>(*bevel);
    EXPECT_EQ(bevelWidget.Lines, BevelLines(40, 2, bvLowered));
    bevel->SetStyle(bvRaised);
    EXPECT_EQ(bevelWidget.Lines, BevelLines(40, 2, bvRaised));

    // Bevels and images are drawn over their parent's colour, as it changes.
    panel->SetColor(clWhite);
    EXPECT_EQ(bevelWidget.Color, clWhite);
    TImage* image = Add<TImage>(form);
    EXPECT_EQ(Recording::Of<TRecordedImage>(*image).Color, clRed);
    form->SetColor(clBlack);
    EXPECT_EQ(Recording::Of<TRecordedImage>(*image).Color, clBlack);
    EXPECT_EQ(bevelWidget.Color, clWhite); // the panel's own colour
    image->SetPicture({3, 2, std::vector<std::uint32_t>(6, 0xFF000000u)});
    EXPECT_EQ(Recording::Of<TRecordedImage>(*image).Width, 3);
    EXPECT_EQ(Recording::Of<TRecordedImage>(*image).Height, 2);
    EXPECT_EQ(Recording::Of<TRecordedImage>(*image).Picture.Pixels.size(), 6u);
}
