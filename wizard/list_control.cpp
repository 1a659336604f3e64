/*
 * Keeps the items of a drop-down list and their labels in two parallel vectors, with the selected
 * index or -1 beside them. Adding and clearing change both vectors together, so one index means
 * the same item in each. The prefix searches ignore case and take the first match in list order.
 */
#include "wizard/list_control.h"

#include <algorithm>

#include "registry/names.h"
#include "text/cp1252.h"
#include "wizard/sheet_services.h"

namespace outrig::wizard {

bool StartsWithNoCase(const std::string& text, const std::string& prefix) {
  return text.size() >= prefix.size() && EqualsNoCase(text.substr(0, prefix.size()), prefix);
}

void ListControl::Add(const std::string& item) {
  if (!sorted_) {
    items_.push_back(item);
    labels_.emplace_back();
    return;
  }
  // The binary search needs the items in order already. AddKept can break that order at the end,
  // so a sorted list gets its own items first.
  auto at = std::upper_bound(items_.begin(), items_.end(), item,
                             [](const std::string& a, const std::string& b) { return text::CompareNoCase(a, b) < 0; });
  const int index = static_cast<int>(at - items_.begin());
  items_.insert(at, item);
  labels_.insert(labels_.begin() + index, std::string());
  // The selection follows its item: with item 2 selected, an insert at 1 or 2 makes it 3.
  if (selected_ >= index) ++selected_;
}

void ListControl::AddKept(const std::string& value, const std::string& label) {
  // At the end, sorted or not: it is no choice of the list's own.
  items_.push_back(value);
  labels_.push_back(label);
}

bool ListControl::Offers(const std::string& prefix) const {
  return std::any_of(items_.begin(), items_.end(), [&](const std::string& i) { return StartsWithNoCase(i, prefix); });
}

std::string ListControl::Label(std::size_t index) const {
  return labels_[index].empty() ? items_[index] : labels_[index];
}

void ListControl::Clear() {
  items_.clear();
  labels_.clear();
  selected_ = -1;
}

// An index outside the list clears the selection.
void ListControl::Select(int index) {
  selected_ = (index >= 0 && index < static_cast<int>(items_.size())) ? index : -1;
}

std::string ListControl::SelectedText() const {
  return selected_ >= 0 ? items_[static_cast<std::size_t>(selected_)] : std::string();
}

bool ListControl::SelectPrefix(const std::string& prefix) {
  // Every text begins with an empty prefix, so without this test the first item would be selected.
  if (prefix.empty()) return false;
  for (std::size_t i = 0; i < items_.size(); ++i) {
    if (StartsWithNoCase(items_[i], prefix)) {
      selected_ = static_cast<int>(i);
      return true;
    }
  }
  return false;
}

bool ListControl::SelectPrefixOrClear(const std::string& prefix) {
  if (SelectPrefix(prefix)) return true;
  selected_ = -1;
  return false;
}

}  // namespace outrig::wizard
