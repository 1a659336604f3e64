#pragma once
// A drop-down list as the page rules see it: items, the selection and
// whether it is enabled. The Qt pages mirror it into a combo box.

#include <string>
#include <vector>

namespace outrig::wizard {

class ListControl {
 public:
  explicit ListControl(bool sorted = false) : sorted_(sorted) {}

  // A sorted list places the item by case-insensitive order, after equal ones.
  void Add(const std::string& item);
  // Adds `value` shown as `label`, after the other items: a stored value
  // that no item offers now stays what it is, with a word on why.
  void AddKept(const std::string& value, const std::string& label);
  void Clear();
  const std::vector<std::string>& Items() const { return items_; }
  // What item `index` shows: its text, or a kept value's label.
  std::string Label(std::size_t index) const;
  int Selected() const { return selected_; }
  void Select(int index);
  void ClearSelection() { selected_ = -1; }
  // The selected item's text; "" when nothing is selected.
  std::string SelectedText() const;
  // Selects the first item beginning with `prefix` (case ignored). An empty
  // prefix or one no item begins with leaves the selection; returns whether
  // an item was found.
  bool SelectPrefix(const std::string& prefix);
  // Some item begins with `prefix` (case ignored).
  bool Offers(const std::string& prefix) const;
  // As SelectPrefix, but clears the selection when nothing matches.
  bool SelectPrefixOrClear(const std::string& prefix);

  bool enabled = true;

 private:
  bool sorted_;
  std::vector<std::string> items_;
  std::vector<std::string> labels_;  // "" for an item shown as its text
  int selected_ = -1;
};

}  // namespace outrig::wizard
