#pragma once

#include <vector>

#include "platform/Object2D.h"

// A closed figure of straight segments, relative to (X, Y), outlined in the
// border colour and filled in the fill colour.
class FigureShape final : public Object2D {
public:
    struct Segment {
        double X1, Y1, X2, Y2;
    };

    void AddLine(double x1, double y1, double x2, double y2) { segments_.push_back({x1, y1, x2, y2}); }
    const std::vector<Segment>& Segments() const { return segments_; }

    void Dump(SceneWriter& out) const override;

private:
    std::vector<Segment> segments_;
};
