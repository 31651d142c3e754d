#include "exercises/pyramids_houses/HouseContainer.h"

#include <string_view>

#include "exercises/pyramids_houses/FigureTexts.h"
#include "model/M_TextProcessing.h"
#include "model/ParsedKeys.h"
#include "model/Number.h"
#include "platform/FigureShape.h"
#include "platform/Text.h"

namespace {

constexpr std::array<std::string_view, 9> Keys2N = {"nrRoof",    "nrLeft_1",  "nrLeft_2",  "nrLeft_3", "nrLeft_4",
                                                    "nrRight_1", "nrRight_2", "nrRight_3", "nrRight_4"};
constexpr std::array<std::string_view, 13> Keys3N = {
    "nrRoof",     "nrLeft_1",   "nrLeft_2",  "nrLeft_3",  "nrLeft_4",  "nrMiddle_1", "nrMiddle_2",
    "nrMiddle_3", "nrMiddle_4", "nrRight_1", "nrRight_2", "nrRight_3", "nrRight_4"};

// Places relative to the left side of the left rooms (in field widths) and
// to the upper side of the bottom floor (in field heights).
struct Place {
    double a;
    double b;
};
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

constexpr double BottomLine = 4.8;

enum class Variant { None, TwoRooms, ThreeRooms };

Variant VariantOf(const std::string& type)
{
    if (Text::EqualsIgnoreCase(type, "2 numbers")) return Variant::TwoRooms;
    if (Text::EqualsIgnoreCase(type, "3 numbers")) return Variant::ThreeRooms;
    return Variant::None;
}

std::string Key(std::string_view name, std::string_view suffix)
{
    std::string key = "field_";
    key += name;
    key += suffix;
    return key;
}

template <std::size_t N>
void CreateFields(std::array<std::shared_ptr<Field>, N>& fields, const MainWindowModel* window)
{
    for (auto& field : fields) {
        field = std::make_shared<Field>();
        field->Constructor(window);
    }
}

template <std::size_t N>
void ReadNumbers(std::array<std::string, N>& numbers, const std::array<std::string_view, N>& keys,
                 const std::string& content)
{
    const M_TextProcessing::ParsedKeys parsed(content);
    for (std::size_t i = 0; i < N; ++i) numbers[i] = parsed.Value(Key(keys[i], "_content"));
}

template <std::size_t N>
void ReadVisibility(std::array<std::shared_ptr<Field>, N>& fields, const std::array<std::string_view, N>& keys,
                    const std::string& visibility)
{
    const M_TextProcessing::ParsedKeys parsed(visibility);
    for (std::size_t i = 0; i < N; ++i) {
        if (!fields[i]) continue;
        fields[i]->ContentVisible =
            M_TextProcessing::IsVisible(parsed.Value(Key(keys[i], "_contentvisible")));
    }
}

// Draws the house whose rooms start `leftEdge` field widths from the frame's
// left side and whose roof overhangs them by 0.2 field widths on each side.
template <std::size_t N>
void DrawHouse(Group2D& task, const HouseContainer& renderer, std::array<std::shared_ptr<Field>, N>& fields,
               const std::array<std::string, N>& numbers, const std::array<Place, N>& places, double leftEdge,
               double roomsWide)
{
    for (std::size_t i = 0; i < N; ++i) FigureTexts::SetCellText(*fields[i], numbers[i], renderer);

    const double fw = renderer.FieldWidth;
    const double fh = renderer.FieldHeight;
    auto x = [&](double a) { return static_cast<float>((leftEdge + a) * fw); };
    auto y = [&](double b) { return static_cast<float>((BottomLine + b) * fh); };
    auto roof = std::make_shared<Group2D>();
    auto outline = std::make_shared<FigureShape>();
    outline->BorderOpacity = 100;
    outline->BorderWidth = 1;
    outline->BorderColor = 0x000000;
    outline->FillColor = 0xFFFFFFFF;
    const double left = -0.2;
    const double right = roomsWide + 0.2;
    const double apex = roomsWide / 2;
    outline->AddLine(x(left), y(-3), x(right), y(-3));
    outline->AddLine(x(right), y(-3), x(apex), y(-4.5));
    outline->AddLine(x(apex), y(-4.5), x(left), y(-3));
    roof->Append(outline);
    task.Append(roof);

    for (std::size_t i = 0; i < N; ++i) {
        Field& cell = *fields[i];
        cell.ContainerWidth = fw;
        cell.ContainerHeight = fh;
        // The roof number's box shows no outline of its own.
        cell.BorderColor = i == 0 ? 0xFFFFFFFF : 0x000000;
        auto group = cell.drawField();
        group->X = (leftEdge + places[i].a) * fw;
        group->Y = (BottomLine + places[i].b) * fh;
        task.Append(group);
    }
}

}  // namespace

void HouseContainer::CalculateDimensions()
{
    FigureTexts::SizeFigure(*this, 6);
}

void HouseContainer::getNumbers(const std::string& content)
{
    const Variant variant = VariantOf(Type);
    if (variant == Variant::TwoRooms) ReadNumbers(NumbersArray2N, Keys2N, content);
    if (variant == Variant::ThreeRooms) ReadNumbers(NumbersArray3N, Keys3N, content);
}

void HouseContainer::getVisibility(const std::string& visibility)
{
    const Variant variant = VariantOf(Type);
    if (variant == Variant::TwoRooms) ReadVisibility(FieldsArray2N, Keys2N, visibility);
    if (variant == Variant::ThreeRooms) ReadVisibility(FieldsArray3N, Keys3N, visibility);
}

void HouseContainer::InitializeArrays()
{
    const Variant variant = VariantOf(Type);
    if (variant == Variant::TwoRooms) CreateFields(FieldsArray2N, Window());
    if (variant == Variant::ThreeRooms) CreateFields(FieldsArray3N, Window());
}

void HouseContainer::DrawItem(const std::string& content, const std::string& visibility)
{
    auto task = std::make_shared<Group2D>();
    InitializeArrays();
    CalculateDimensions();
    getNumbers(content);
    getVisibility(visibility);

    task->Append(DrawContainer());

    Number label;
    label.Constructor(Window());
    label.ItemNumber = ItemNumber;
    task->Append(label.DrawItem());

    const Variant variant = VariantOf(Type);
    if (variant == Variant::TwoRooms) DrawHouse(*task, *this, FieldsArray2N, NumbersArray2N, Places2N, 2, 2);
    if (variant == Variant::ThreeRooms) DrawHouse(*task, *this, FieldsArray3N, NumbersArray3N, Places3N, 1.5, 3);

    AttachGraphics(task);
}
