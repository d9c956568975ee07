#pragma once
// The formulas a user has confirmed in an expression prompt during this run of the program,
// newest first, starting with the prompt's example.
#include <string>
#include <vector>

namespace pixtrel {

class TExpressionHistory {
public:
  explicit TExpressionHistory(std::string example) : texts_{std::move(example)} {}

  // The newest text first.
  const std::vector<std::string>& Texts() const { return texts_; }
  // Moves Text to the front (adding it when new); the oldest beyond the limit are dropped.
  void Remember(const std::string& text);

  static constexpr size_t kMaxTexts = 20;

private:
  std::vector<std::string> texts_;
};

}  // namespace pixtrel
