#pragma once

#include <array>
#include <cstddef>
#include <string_view>

#include "text/byte_block.h"

namespace tolvane {

/// The letter every label name begins with; the label number's digits follow it.
inline constexpr char kLabelLetter = 'L';
/// The zeros a label number is written behind before its last digits are kept, as "L" and
/// RIGHT$ of five zeros and the number would spell it.
inline constexpr int kLabelPadding = 5;
/// The bytes of a label name with digits digits: the letter and the digits.
constexpr size_t labelNameLength(int digits) { return 1 + static_cast<size_t>(digits); }

/// What a reference whose number stands for a statement of its own puts before the label.
inline constexpr std::string_view kGotoWord = "goto ";
/// "goto " and a label's name, as the numbering spells it once per label. A rebuild copies one
/// block from the start of either, so a block's bytes stand from the name on; the size is
/// rounded up to 8 bytes.
using SpeltLabel = std::array<char, (kGotoWord.size() + kBlockSize + 7) / 8 * 8>;

}  // namespace tolvane
