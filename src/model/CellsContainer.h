#pragma once

#include <array>
#include <cstddef>
#include <memory>
#include <string>

#include "model/CellKeys.h"
#include "model/Field.h"
#include "model/TaskContainer.h"

// A task renderer whose task is one fixed set of N cells, read by the kind's
// keys: FieldsArray holds the cells and NumbersArray their values, both in
// the order of the keys.
template <std::size_t N>
class CellsContainer : public TaskContainer {
public:
    std::array<std::shared_ptr<Field>, N> FieldsArray;
    std::array<std::string, N> NumbersArray;

protected:
    // The keys must outlive the renderer.
    explicit CellsContainer(const CellKeys& keys) : theKeys(&keys) {}

    CellSet Cells() override { return {theKeys, FieldsArray, NumbersArray}; }

private:
    const CellKeys* theKeys;
};
