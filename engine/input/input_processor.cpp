/*
 * Turns the processor text of an asset into a list of steps and runs values through them. Parsing
 * splits the text at its outer commas, splits each part's parameters with the same helper, and
 * stops at the first error it reports. Applying hands each step the result of the one before, so
 * the order in the text matters.
 */
#include "engine/input/input_processor.h"

#include <charconv>
#include <cmath>

namespace engine {
namespace {

std::string_view Trim(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
  return text;
}

// Accepts a finite number that fills the whole text apart from outer blanks, so "2x" fails on the
// end check. std::from_chars takes no leading plus, hence its removal.
bool ReadNumber(std::string_view text, float& out) {
  text = Trim(text);
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  const char* end = text.data() + text.size();
  const auto [ptr, ec] = std::from_chars(text.data(), end, out);
  return ec == std::errc() && ptr == end && std::isfinite(out);
}

// Splits on the commas between processors, not those between one processor's parameters.
bool SplitTopLevel(std::string_view text, std::vector<std::string_view>& parts) {
  // Counts open parentheses. "Normalize(min=-1,max=1),Scale(factor=2)" has its first comma at
  // depth 1 and its second at depth 0, which gives two parts.
  int depth = 0;
  std::size_t start = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '(') ++depth;
    if (text[i] == ')' && --depth < 0) return false;
    if (text[i] == ',' && depth == 0) {
      parts.push_back(Trim(text.substr(start, i - start)));
      start = i + 1;
    }
  }
  if (depth != 0) return false;
  // The rest after the last comma counts even when empty, so a trailing comma in a processor list
  // yields a nameless part that ParseList rejects as unknown.
  parts.push_back(Trim(text.substr(start)));
  return true;
}

}  // namespace

bool InputProcessor::ParseList(std::string_view text, std::vector<InputProcessor>& out, std::string& error) {
  // A failure further down leaves the processors read before the bad one in the list, so callers
  // must go by the return value.
  out.clear();
  if (Trim(text).empty()) return true;
  std::vector<std::string_view> parts;
  if (!SplitTopLevel(text, parts)) {
    error = "the processor list '" + std::string(text) + "' has unbalanced parentheses";
    return false;
  }
  for (std::string_view part : parts) {
    const std::size_t open = part.find('(');
    const std::string_view name = Trim(part.substr(0, open));
    std::string_view params;
    if (open != std::string_view::npos) {
      if (part.back() != ')') {
        error = "the processor '" + std::string(part) + "' has text after its parameters";
        return false;
      }
      // Cuts off the name and both parentheses: "Scale(factor=2)" has 15 characters and opens at
      // index 5, which leaves the 8 of "factor=2".
      params = part.substr(open + 1, part.size() - open - 2);
    }
    InputProcessor processor;
    if (name == "Normalize") {
      processor.kind_ = Kind::kNormalize;
    } else if (name == "Scale") {
      processor.kind_ = Kind::kScale;
    } else {
      error = "unknown processor '" + std::string(name) + "' (known: Normalize, Scale)";
      return false;
    }
    std::vector<std::string_view> assignments;
    if (!Trim(params).empty()) SplitTopLevel(params, assignments);
    for (std::string_view assignment : assignments) {
      const std::size_t equals = assignment.find('=');
      const std::string_view key = Trim(assignment.substr(0, equals));
      float value = 0.0f;
      if (equals == std::string_view::npos || !ReadNumber(assignment.substr(equals + 1), value)) {
        error = "the parameter '" + std::string(assignment) + "' of " + std::string(name) + " is not name=number";
        return false;
      }
      // A parameter left out keeps its default, and a repeated one takes the last value.
      if (processor.kind_ == Kind::kNormalize && key == "min") processor.min_ = value;
      else if (processor.kind_ == Kind::kNormalize && key == "max") processor.max_ = value;
      else if (processor.kind_ == Kind::kScale && key == "factor") processor.factor_ = value;
      else {
        error = "unknown parameter '" + std::string(key) + "' of " + std::string(name);
        return false;
      }
    }
    // Keeps the divisor in Apply above zero. It has to wait for all parameters, since one may be
    // left out: Normalize(min=1) fails against the default max of 1.
    if (processor.kind_ == Kind::kNormalize && !(processor.max_ > processor.min_)) {
      error = "Normalize needs max greater than min";
      return false;
    }
    out.push_back(processor);
  }
  return true;
}

glm::vec2 InputProcessor::ApplyAll(const std::vector<InputProcessor>& processors, glm::vec2 value) {
  for (const InputProcessor& processor : processors) value = processor.Apply(value);
  return value;
}

float InputProcessor::Apply(float value) const {
  if (kind_ == Kind::kScale) return value * factor_;
  // Written so that a symmetric range divides only by max: Normalize(min=-1,max=1) then gives back
  // exactly the value it got, not one a rounding step away.
  if (min_ < 0.0f) return (2.0f * value - (max_ + min_)) / (max_ - min_);
  // Nothing is clamped: with min 0 and max 4, a value of 1 gives 0.25 and 6 gives 1.5.
  return (value - min_) / (max_ - min_);
}

}  // namespace engine
