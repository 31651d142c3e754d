#pragma once

#include <string>

#include "model/InspectorSettingsClass.h"

// Inspector settings shared by the four row arithmetic kinds. Additions and
// subtractions offer the largest number and leaving out 0; multiplications
// and divisions the largest factor and leaving out 1 and 10.
class RowArithmeticInspectorSettingsN : public InspectorSettingsClass {
public:
    virtual void SetDefaultValues() = 0;
    void Constructor() { SetDefaultValues(); }

protected:
    enum class Pair { AddSubtract, MultiplyDivide };

    // resultLast is the form new items start with; the forms are not translated.
    void Fill(Pair pair, const std::string& resultLast, const std::string& resultFirst);
};
