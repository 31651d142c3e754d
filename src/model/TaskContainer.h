#pragma once

#include <cstddef>
#include <memory>
#include <span>
#include <string>

#include "model/TaskClass.h"

class CellKeys;
class Field;

// Base of the renderers of exercise tasks. An exercise row shows its tasks
// side by side, each in an equal share of the content width; a task is drawn
// as its frame over that share, its label in the frame's top-left corner and
// the kind's figure, whose cells are measured in fields: six fields are as
// wide as the share of a task of the standard row. A kind says which cells
// its variants read, how high its task is and how its figure looks.
class TaskContainer : public TaskClass {
public:
    // Sizes the fields and the frame from the content width and the
    // worksheet's orientation and layout mode as they are now.
    virtual void CalculateDimensions() = 0;
    // New cells for the task's variant.
    virtual void InitializeArrays();
    // The cells' values from the content text, unparsed.
    virtual void getNumbers(const std::string& content);
    // Which cells are given; InitializeArrays must have run.
    virtual void getVisibility(const std::string& visibility);

    // How many tasks fewer than the standard row a row of the kind shows:
    // none here. A kind whose tasks are wide has its own, which the Type may
    // decide; its sizing and the page flow both ask it.
    static int FewerTasksPerRow(const std::string&) { return 0; }

    // Draws the task and attaches it to the worksheet's last page: new cells
    // sized, read from the task texts and drawn inside the frame, beside the
    // label.
    void DrawItem(const std::string& content, const std::string& visibility) { DrawTask(content, visibility, 0); }

protected:
    // As DrawItem, with room in the task's group for `shapes` shapes (the
    // frame and the label among them) when the kind knows how many it draws.
    void DrawTask(const std::string& content, const std::string& visibility, std::size_t shapes);

    // The cells of one variant of a kind, with their keys and values, all in
    // the same order.
    struct CellSet {
        const CellKeys* Keys = nullptr;
        std::span<std::shared_ptr<Field>> Fields;
        std::span<std::string> Values;
    };
    // The cells of the task's variant; none for a variant the kind does not know.
    virtual CellSet Cells() = 0;

    // FieldWidth from the worksheet's standard row of tasks, FieldHeight half
    // of it, and ContainerWidth the task's share of the content width in a
    // row that shows `fewerTasks` tasks fewer. The kind sets ContainerHeight.
    void SizeRowTask(int fewerTasks = 0);

    // New cells, each with the page values of the worksheet drawn for.
    void NewCells(std::span<std::shared_ptr<Field>> cells) const;
    // Shows each cell's value as its visibility and the solution display
    // say, in the renderer's font; without arguments, the cells of the task's
    // variant.
    void ShowCellValues();
    void ShowCellValues(std::span<const std::shared_ptr<Field>> cells, std::span<const std::string> values) const;
    // Sizes the cell, draws it with its box's top-left corner at (x, y) of
    // the task and appends it to the task.
    static void AppendCell(Group2D& task, Field& cell, double width, double height, double x, double y);

    // The kind's figure: its shapes and its cells, after the frame and the
    // label.
    virtual void DrawFigure(Group2D& task) = 0;
};
