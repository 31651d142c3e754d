#include "kinds/FillTasks.h"

#include <array>
#include <utility>

#include "exercises/GenerationFailed.h"
#include "platform/Text.h"

namespace ItemKinds {

namespace {
bool RepeatsEarlierTask(LB_WorksheetItems_Row& record, int task)
{
    for (int earlier = 1; earlier < task; ++earlier)
        if (Text::EqualsIgnoreCase(record.Content(task), record.Content(earlier))) return true;
    return false;
}

// One attempt at a task: both texts are stored at once, the content first.
void DrawTask(LB_WorksheetItems_Row& record, int task, const TaskOperations& operations)
{
    record.Content(task) = operations.Content();
    record.ContentVisible(task) = operations.Visibility(record.Content(task));
}
}  // namespace

bool FillFourTasks(LB_WorksheetItems_Row& record, const TaskOperations& operations)
{
    // Every task is drawn anew, so the old texts move aside until the end.
    std::array<std::string, 2 * TaskCount> previous;
    for (int task = 1; task <= TaskCount; ++task) {
        previous[2 * (task - 1)] = std::move(record.Content(task));
        previous[2 * (task - 1) + 1] = std::move(record.ContentVisible(task));
    }
    auto restore = [&] {
        for (int task = 1; task <= TaskCount; ++task) {
            record.Content(task) = std::move(previous[2 * (task - 1)]);
            record.ContentVisible(task) = std::move(previous[2 * (task - 1) + 1]);
        }
        return false;
    };

    try {
        // Settings from a document may allow fewer than four different
        // tasks (or only one); give up rather than loop for ever.
        for (int task = 1; task <= TaskCount; ++task) {
            UntilAccepted([&] {
                DrawTask(record, task, operations);
                return !RepeatsEarlierTask(record, task);
            });
        }
    } catch (const GenerationFailed&) {
        return restore();
    }
    return true;
}

}  // namespace ItemKinds
