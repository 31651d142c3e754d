// A kind's generator and its renderer share the kind's cell keys: every key
// the generator writes into a task text is one the renderer reads, and the
// renderer reads no key the generator does not write. A key that one side
// spells differently draws an empty or hidden cell without anything failing,
// and the scene dumps, once rewritten, keep it; this holds both sides to each
// other for every exercise kind of the table, with no list of keys here.

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "kinds/FillTasks.h"
#include "kinds/InspectorSettingsForKind.h"
#include "kinds/ItemDefaults.h"
#include "kinds/KindTable.h"
#include "layout/TaskPlacement.h"
#include "model/InspectorSettingsClass.h"
#include "model/MainWindowModel.h"
#include "model/ParsedKeys.h"
#include "model/RowTag.h"
#include "platform/Random.h"
#include "support/GlobalRandomScope.h"
#include "support/RendererFixture.h"

namespace {

using Keys = std::vector<std::string>;

// The names of a task text's elements ("field_n1_content"), sorted; a name
// written twice is there twice. Elements follow each other, each perhaps
// followed by a line ending; anything else in the text is named as such.
Keys WrittenKeys(std::string_view text)
{
    Keys keys;
    for (std::size_t at = text.find_first_not_of("\r\n"); at != std::string_view::npos;
         at = text.find_first_not_of("\r\n", at)) {
        const std::size_t end = text.find('>', at);
        if (text[at] != '<' || end == std::string_view::npos) {
            keys.push_back("(not an element: " + std::string(text.substr(at)) + ")");
            break;
        }
        const std::string closing = "</" + std::string(text.substr(at + 1, end - at - 1)) + ">";
        const std::size_t close = text.find(closing, end + 1);
        if (close == std::string_view::npos) {
            keys.push_back("(not closed: " + std::string(text.substr(at)) + ")");
            break;
        }
        keys.emplace_back(text.substr(at + 1, end - at - 1));
        at = close + closing.size();
    }
    std::sort(keys.begin(), keys.end());
    return keys;
}

// What of `from` (sorted) is not in `other` (sorted).
Keys Without(const Keys& from, const Keys& other)
{
    Keys rest;
    std::set_difference(from.begin(), from.end(), other.begin(), other.end(), std::back_inserter(rest));
    return rest;
}

// The settings a kind offers in the palette: every variant, operation and
// mode, each list or, where the kind offers none, the default alone.
struct Offered {
    std::vector<std::string> types;
    std::vector<std::string> operations;
    std::vector<std::string> modes;
};

Offered OfferedBy(std::string_view kind)
{
    const auto settings = ItemKinds::InspectorSettingsForKind(kind);
    if (!settings) return {};
    const auto orDefault = [](const auto& list) {
        return list.empty() ? std::vector<std::string>{""} : std::vector<std::string>(list.begin(), list.end());
    };
    return {orDefault(settings->Array_Type), orDefault(settings->Array_Operation), orDefault(settings->Array_Mode)};
}

// The keys asked of each text while the renderer draws.
class ReadKeys {
public:
    ReadKeys()
        : listening_([this](std::string_view text, std::string_view key) { read_[std::string(text)].emplace(key); })
    {
    }

    // The keys asked of text, sorted, and forgotten.
    Keys Of(const std::string& text)
    {
        const auto found = read_.find(text);
        if (found == read_.end()) return {};
        Keys keys(found->second.begin(), found->second.end());
        read_.erase(found);
        return keys;
    }
    // The texts asked that no call of Of took.
    std::vector<std::string> OtherTexts() const
    {
        std::vector<std::string> texts;
        for (const auto& [text, keys] : read_) texts.push_back(text);
        return texts;
    }

private:
    std::map<std::string, std::set<std::string>> read_;
    M_TextProcessing::ParsedKeys::Reading::Guard listening_;
};

// What went wrong with a kind: each mismatched key, with the first setting
// and task where it showed.
using Mismatches = std::map<std::string, std::string>;

void Note(Mismatches& mismatches, const char* what, const Keys& keys, const std::string& where)
{
    for (const std::string& key : keys) mismatches.emplace(std::string(what) + " " + key, where);
}

TEST(KindCellKeys, EveryGeneratorWritesExactlyTheKeysItsRendererReads)
{
    GlobalRandomScope random(std::make_unique<Random>(20240611));
    int kinds = 0;
    for (const ItemKinds::Kind& kind : ItemKinds::All()) {
        if (kind.Renderer.ItemRole != KindRenderer::Role::Exercise) continue;
        kinds += 1;
        SCOPED_TRACE(kind.Key);
        ASSERT_NE(kind.Fill, nullptr);
        const Offered offered = OfferedBy(kind.Key);
        ASSERT_FALSE(offered.types.empty()) << "no settings class";
        Mismatches mismatches;
        for (const std::string& type : offered.types)
            for (const std::string& operation : offered.operations)
                for (const std::string& mode : offered.modes) {
                    const std::string setting = "type \"" + type + "\", operation \"" + operation + "\", mode \"" +
                                                mode + "\"";
                    ListBox list(MainWindowModel::WorksheetColumns);
                    list.AddRow("");
                    const auto record = std::make_shared<LB_WorksheetItems_Row>();
                    record->Item = std::string(kind.Key);
                    SetRowRecord(list, 0, record);
                    ASSERT_TRUE(ItemKinds::AddSettings(list, 0, kind.Key));
                    if (!type.empty()) record->Type = type;
                    if (!operation.empty()) record->Operation = operation;
                    if (!mode.empty()) record->Mode = std::stoll(mode);
                    ASSERT_EQ(kind.Fill(list, 0), FillResult::Filled) << setting;

                    Worksheet sheet;
                    for (int task = 0; task < ItemKinds::TaskCount; ++task) {
                        const std::string where = setting + ", task " + std::to_string(task + 1);
                        const std::string& content = record->Content(task + 1);
                        const std::string& visibility = record->ContentVisible(task + 1);
                        ReadKeys read;
                        TaskPlacement placement;
                        placement.Row = record.get();
                        placement.CurrentNumber = "1";
                        placement.ItemNumber = "1." + std::to_string(task + 1);
                        placement.Font = "Lucida Grande";
                        placement.Task = task;
                        kind.Renderer.Draw(sheet.window, placement);

                        const Keys written = WrittenKeys(content);
                        const Keys shown = WrittenKeys(visibility);
                        const Keys readContent = read.Of(content);
                        const Keys readShown = read.Of(visibility);
                        if (written.empty()) mismatches.emplace("no content written", where);
                        Note(mismatches, "content written, never read:", Without(written, readContent), where);
                        Note(mismatches, "content read, never written:", Without(readContent, written), where);
                        Note(mismatches, "visibility written, never read:", Without(shown, readShown), where);
                        Note(mismatches, "visibility read, never written:", Without(readShown, shown), where);
                        for (const std::string& text : read.OtherTexts())
                            mismatches.emplace("keys asked of another text: " + text, where);
                    }
                }
        EXPECT_EQ(mismatches, Mismatches{});
    }
    EXPECT_GT(kinds, 0);
}

}  // namespace
