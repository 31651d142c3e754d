#pragma once

#include <memory>
#include <string>
#include <vector>

#include "model/TaskClass.h"
#include "platform/StringShape.h"
#include "platform/TextWords.h"

// What the renderers of text items and of group titles share: the item's
// text, wrapped into lines across the content width, drawn line under line
// in the item's font, size, colour and style inside a light frame.
class TextItemContainer : public TaskClass {
public:
    // TextContent from the "text" element of ItemContent, to the last closing
    // tag: a "</text>" typed into the text stays in it.
    void getText();

    // The text with its line ends marked, split at every blank.
    TextWords Words;
    std::vector<std::string> Lines;
    std::vector<double> LineWidths;
    double theTextHeight = 0;

protected:
    // Width is the content width; height half a line height more than the
    // lines take, or 1.5 line heights when there are no lines.
    void SizeBlock();
    // The block's group holding its frame, once the lines are made; null for
    // a text without lines, and for line tables that disagree, which are told
    // to the log with `message`.
    std::shared_ptr<Group2D> FramedBlock(const char* message) const;
    // The lines at x, one line height apart from the top.
    void AppendLines(Group2D& group, double x, StringShape::Alignment anchor) const;
    // One line of text at (x, y), placed by its baseline.
    std::shared_ptr<StringShape> TextLine(const std::string& text, double x, double y,
                                          StringShape::Alignment anchor) const;
};
