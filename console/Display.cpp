/*
 * Supplies the default for a run of cells: one writeCell per code, left to right.
 */
#include "console/Display.h"

namespace lifeexp {

void Display::writeCells(int row, int column, std::span<const std::uint8_t> codes) {
    for (const std::uint8_t code : codes) writeCell(row, column++, code);
}

}  // namespace lifeexp
