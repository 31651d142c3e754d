/*
 * Lays out and draws a number house. Type selects two or three rooms a floor, and that one choice
 * picks the keys, field arrays, places and left offset together. CalculateDimensions makes the
 * task six fields high, and Cells hands the base class the chosen variant's cells. DrawFigure
 * draws the roof triangle, then places each cell at its Place. Any other Type gives an empty cell
 * set and draws nothing.
 */
#include "exercises/pyramids_houses/HouseContainer.h"

#include <span>

#include "model/CellKeys.h"
#include "platform/FigureShape.h"
#include "platform/ScenePool.h"
#include "platform/Text.h"

namespace {

// The order matches Places2N and FieldsArray2N index by index: roof, left rooms, right rooms.
const CellKeys Keys2N = {"nrRoof",    "nrLeft_1",  "nrLeft_2",  "nrLeft_3", "nrLeft_4",
                         "nrRight_1", "nrRight_2", "nrRight_3", "nrRight_4"};
const CellKeys Keys3N = {"nrRoof",     "nrLeft_1",   "nrLeft_2",  "nrLeft_3",  "nrLeft_4",  "nrMiddle_1", "nrMiddle_2",
                         "nrMiddle_3", "nrMiddle_4", "nrRight_1", "nrRight_2", "nrRight_3", "nrRight_4"};

// Places relative to the left side of the left rooms (in field widths) and
// to the upper side of the bottom floor (in field heights).
struct Place {
    double a;
    double b;
};
// The roof box starts half a field in, spanning 0.5 to 1.5, which centres it over rooms spanning 0
// to 2. In Places3N it spans 1 to 2 over rooms spanning 0 to 3.
constexpr std::array<Place, 9> Places2N = {
    {{0.5, -4.1}, {0, -3}, {0, -2}, {0, -1}, {0, 0}, {1, -3}, {1, -2}, {1, -1}, {1, 0}}};
constexpr std::array<Place, 13> Places3N = {{{1, -4.1},
                                             {0, -3},
                                             {0, -2},
                                             {0, -1},
                                             {0, 0},
                                             {1, -3},
                                             {1, -2},
                                             {1, -1},
                                             {1, 0},
                                             {2, -3},
                                             {2, -2},
                                             {2, -1},
                                             {2, 0}}};

// The bottom floor's upper side is 4.8 field heights down. The top floor then starts at 1.8, the
// roof number at 0.7 and the roof's apex at 0.3.
constexpr double BottomLine = 4.8;

enum class Variant { None, TwoRooms, ThreeRooms };

Variant VariantOf(const std::string& type)
{
    // Case is ignored, so "2 Numbers" also gives two rooms.
    if (Text::EqualsIgnoreCase(type, "2 numbers")) return Variant::TwoRooms;
    if (Text::EqualsIgnoreCase(type, "3 numbers")) return Variant::ThreeRooms;
    return Variant::None;
}

}  // namespace

void HouseContainer::CalculateDimensions()
{
    SizeRowTask();
    // Six field heights reach from the apex at 0.3 to the bottom floor's lower side at 5.8.
    ContainerHeight = FieldHeight * 6;
}

TaskContainer::CellSet HouseContainer::Cells()
{
    switch (VariantOf(Type)) {
    case Variant::TwoRooms: return {&Keys2N, FieldsArray2N, NumbersArray2N};
    case Variant::ThreeRooms: return {&Keys3N, FieldsArray3N, NumbersArray3N};
    case Variant::None: break;
    }
    // An unknown Type gives an empty set, so no cells are drawn.
    return {};
}

void HouseContainer::DrawFigure(Group2D& task)
{
    // The rooms start `leftEdge` field widths from the frame's left side, and
    // the roof overhangs them by 0.2 field widths on each side.
    double leftEdge = 0;
    double roomsWide = 0;
    std::span<const Place> places;
    switch (VariantOf(Type)) {
    case Variant::TwoRooms:
        // With these offsets both variants are centred at 3 field widths: two rooms span 2 to 4,
        // three rooms span 1.5 to 4.5.
        leftEdge = 2;
        roomsWide = 2;
        places = Places2N;
        break;
    case Variant::ThreeRooms:
        leftEdge = 1.5;
        roomsWide = 3;
        places = Places3N;
        break;
    case Variant::None: return;
    }

    // Values are shown before any cell is appended.
    ShowCellValues();

    const double fw = FieldWidth;
    const double fh = FieldHeight;
    // Places become positions in the task: with two rooms, a = 1 gives 3 field widths, and b = -3
    // gives 1.8 field heights.
    auto x = [&](double a) { return static_cast<float>((leftEdge + a) * fw); };
    auto y = [&](double b) { return static_cast<float>((BottomLine + b) * fh); };
    auto roof = ScenePool::Make<Group2D>();
    auto outline = ScenePool::Make<FigureShape>();
    outline->BorderOpacity = 100;
    outline->BorderWidth = 1;
    outline->BorderColor = 0x000000;
    outline->FillColor = 0xFFFFFFFF;
    const double left = -0.2;
    const double right = roomsWide + 0.2;
    const double apex = roomsWide / 2;
    // The eaves run along the top floor's upper side from 0.2 left of the rooms to 0.2 right of
    // them. The two slopes meet 1.5 field heights higher above the rooms' middle.
    outline->AddLine(x(left), y(-3), x(right), y(-3));
    outline->AddLine(x(right), y(-3), x(apex), y(-4.5));
    outline->AddLine(x(apex), y(-4.5), x(left), y(-3));
    roof->Append(outline);
    // The roof goes into the task before any cell.
    task.Append(roof);

    const CellSet cells = Cells();
    // Field and place counts agree for both variants (9 and 13), so places[i] always exists.
    for (std::size_t i = 0; i < cells.Fields.size(); ++i) {
        Field& cell = *cells.Fields[i];
        // The roof number's box shows no outline of its own.
        cell.BorderColor = i == 0 ? 0xFFFFFFFF : 0x000000;
        // With three rooms, cell 5 (a 1, b -3) lands 2.5 field widths in and 1.8 field heights
        // down.
        AppendCell(task, cell, fw, fh, (leftEdge + places[i].a) * fw, (BottomLine + places[i].b) * fh);
    }
}
