#pragma once
// What a user would stumble on in a shown page, found from the widgets
// themselves: texts cut off, controls overlapping or sticking out of the
// page, a literal "\n", mnemonics that lead nowhere or twice to one letter,
// labels of a control without a mnemonic, and a Tab order that jumps back up.

#include <QAbstractButton>
#include <QGroupBox>
#include <QLabel>
#include <QWidget>
#include <map>
#include <string>
#include <vector>

namespace outrig::test {

inline std::string Describe(const QWidget* w) {
  return (w->objectName().isEmpty() ? std::string(w->metaObject()->className()) : w->objectName().toStdString());
}

inline QString ShownText(const QWidget* w) {
  if (const auto* l = qobject_cast<const QLabel*>(w)) return l->text();
  if (const auto* b = qobject_cast<const QAbstractButton*>(w)) return b->text();
  if (const auto* g = qobject_cast<const QGroupBox*>(w)) return g->title();
  return {};
}

// The letter after a single "&", or a null character.
inline QChar Mnemonic(const QString& text) {
  for (int i = 0; i + 1 < text.size(); ++i) {
    if (text[i] != '&') continue;
    if (text[i + 1] == '&') {
      ++i;
      continue;
    }
    return text[i + 1].toLower();
  }
  return {};
}

inline std::vector<std::string> PageProblems(QWidget* page) {
  std::vector<std::string> problems;
  if (page == nullptr) return {"no page"};
  const QRect pageRect = page->rect();
  std::map<QChar, std::string> mnemonics;
  const auto widgets = page->findChildren<QWidget*>();
  for (QWidget* w : widgets) {
    if (!w->isVisibleTo(page) || w->isWindow()) continue;
    const std::string name = Describe(w);
    const QString text = ShownText(w);
    if (text.contains(QStringLiteral("\\n"))) problems.push_back(name + " shows a literal \\n: " + text.toStdString());
    if (const auto* l = qobject_cast<QLabel*>(w); l && !text.isEmpty()) {
      const bool cut = l->wordWrap() ? l->heightForWidth(l->width()) > l->height() : l->sizeHint().width() > l->width();
      if (cut) problems.push_back(name + " is cut off: " + text.toStdString());
      if (Mnemonic(text).isNull() && l->buddy() != nullptr)
        problems.push_back(name + " names a control without a mnemonic");
      if (!Mnemonic(text).isNull()) {
        QWidget* buddy = l->buddy();
        if (buddy == nullptr) {
          problems.push_back(name + " has a mnemonic but no buddy");
        } else if (!(buddy->focusPolicy() & Qt::TabFocus)) {
          problems.push_back(name + "'s buddy " + Describe(buddy) + " cannot take the focus");
        }
      }
    }
    if (const auto* b = qobject_cast<QAbstractButton*>(w); b && !text.isEmpty() && b->sizeHint().width() > b->width())
      problems.push_back(name + " is cut off: " + text.toStdString());
    if (const QChar m = Mnemonic(text); !m.isNull() && w->isEnabled()) {
      auto [it, fresh] = mnemonics.emplace(m, name);
      if (!fresh) problems.push_back(name + " and " + it->second + " share the mnemonic " + QString(m).toStdString());
    }
    const QRect onPage(w->mapTo(page, QPoint(0, 0)), w->size());
    if (!pageRect.contains(onPage)) problems.push_back(name + " sticks out of the page");
    // Siblings: the layout must keep them apart.
    for (QWidget* other : widgets) {
      if (other <= w || other->parentWidget() != w->parentWidget() || !other->isVisibleTo(page)) continue;
      if (w->geometry().intersects(other->geometry())) problems.push_back(name + " overlaps " + Describe(other));
    }
  }
  // Tab follows the reading order: never back up to a control above.
  std::vector<QWidget*> chain;
  for (QWidget* w = page->nextInFocusChain(); w != page && chain.size() < 200; w = w->nextInFocusChain()) {
    if (page->isAncestorOf(w) && w->isVisibleTo(page) && w->isEnabled() && (w->focusPolicy() & Qt::TabFocus))
      chain.push_back(w);
  }
  for (std::size_t i = 1; i < chain.size(); ++i) {
    const QRect a(chain[i - 1]->mapTo(page, QPoint(0, 0)), chain[i - 1]->size());
    const QRect b(chain[i]->mapTo(page, QPoint(0, 0)), chain[i]->size());
    if (b.center().y() < a.top())
      problems.push_back("Tab goes up from " + Describe(chain[i - 1]) + " to " + Describe(chain[i]));
  }
  return problems;
}

}  // namespace outrig::test
