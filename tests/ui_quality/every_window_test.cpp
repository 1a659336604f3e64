// Every window in English and in German, at the scale the run was started
// with (QT_SCALE_FACTOR; the test runs once at 1 and once at 2): a picture
// of each into build/<folder>/screenshots/window-*.png for a person to look
// at, and what a look would catch: a window that does not fit a 1366x768
// screen at scale 1 or a 1920x1080 one at scale 2, a control without an
// accessible name, an English text left in the German windows, a letter
// two controls of one window share, a label's letter not underlined in the
// window's picture.

#include <algorithm>
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAccessible>
#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMap>
#include <QMessageBox>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>
#include <filesystem>
#include <functional>

#include "tests/support/qt/ui_fixture.h"
#include "ui/CAboutDlg.h"
#include "ui/CCheckDlg.h"
#include "ui/CPlotterWizard.h"
#include "ui/CTarnwickDlg.h"
#include "ui/translations.h"

namespace outrig::test {
namespace {

using ui::CPlotterWizard;
using ui::CTarnwickDlg;

double Scale() {
  const double scale = qEnvironmentVariable("QT_SCALE_FACTOR").toDouble();
  return scale > 0 ? scale : 1.0;
}

// The room a window has, in the toolkit's pixels: the screen of the scale,
// less a desktop panel (48 device pixels) and the window's title bar.
QSize Room() {
  const double scale = Scale();
  const QSize screen = scale >= 2 ? QSize(1920, 1080) : QSize(1366, 768);
  constexpr int kPanel = 48;
  constexpr int kTitleBar = 30;
  return QSize(static_cast<int>(screen.width() / scale),
               static_cast<int>((screen.height() - kPanel) / scale) - kTitleBar);
}

// A key for each text-bearing control that stays the same across languages.
QString PathOf(QWidget* w, QWidget* window) {
  QStringList parts;
  for (QWidget* p = w; p && p != window; p = p->parentWidget()) {
    QString part = p->objectName();
    if (part.isEmpty()) {
      const QObjectList siblings = p->parent() ? p->parent()->children() : QObjectList();
      part = QString::fromLatin1(p->metaObject()->className()) + QString::number(siblings.indexOf(p));
    }
    parts.prepend(part);
  }
  return parts.join('/');
}

// The texts a person reads in `window`, by control.
QMap<QString, QString> TextsOf(QWidget* window) {
  QMap<QString, QString> texts;
  texts.insert(QStringLiteral("title"), window->windowTitle());
  for (QWidget* w : window->findChildren<QWidget*>()) {
    if (!w->isVisibleTo(window)) continue;
    const QString path = PathOf(w, window);
    if (auto* l = qobject_cast<QLabel*>(w)) texts.insert(path, l->text());
    if (auto* b = qobject_cast<QAbstractButton*>(w)) texts.insert(path, b->text());
    if (auto* g = qobject_cast<QGroupBox*>(w)) texts.insert(path, g->title());
    if (auto* t = qobject_cast<QTreeWidget*>(w); t && !t->isHeaderHidden()) {
      for (int c = 0; c < t->columnCount(); ++c)
        texts.insert(path + "#" + QString::number(c), t->headerItem()->text(c));
    }
    if (auto* e = qobject_cast<QLineEdit*>(w); e && !e->placeholderText().isEmpty())
      texts.insert(path + "#placeholder", e->placeholderText());
  }
  return texts;
}

// Texts that are the same in both languages: names, values, symbols.
bool SameInEveryLanguage(const QString& text) {
  static const QStringList kWords = {"OK",   "Computer", "Status", "Filter",  "Port",   "LAN",    "TCP",
                                     "IP",   "CTS",      "RTS",    "XON",     "XOFF",   "Gerber", "Lectra",
                                     "Plot", "Plotter",  "Tovrin", "Version", "VantJet"};
  // Names and paths of the machine are what they are in every language.
  if (text.startsWith(QLatin1Char('/')) || text.startsWith(QStringLiteral("\\\\"))) return true;
  QString plain = text;
  plain.remove(QLatin1Char('&')).remove(QLatin1Char(':')).remove(QStringLiteral("...")).replace('-', ' ');
  plain = plain.trimmed();
  int letters = 0;
  for (QChar c : plain) letters += c.isLetter() ? 1 : 0;
  if (letters < 3) return true;
  for (const QString& word : plain.split(QRegularExpression(QStringLiteral("[\\s/()]+")), Qt::SkipEmptyParts)) {
    bool known = kWords.contains(word, Qt::CaseInsensitive);
    for (QChar c : word) known = known || c.isDigit();
    if (!known) return false;
  }
  return true;
}

// The controls a screen reader could not name.
QStringList Unnamed(QWidget* window) {
  QStringList unnamed;
  for (QWidget* w : window->findChildren<QWidget*>()) {
    if (!w->isVisibleTo(window) || w->focusPolicy() == Qt::NoFocus) continue;
    const bool control = qobject_cast<QAbstractButton*>(w) || qobject_cast<QLineEdit*>(w) ||
                         qobject_cast<QComboBox*>(w) || qobject_cast<QAbstractItemView*>(w);
    if (!control) continue;
    // The views' own viewports and the line edits inside combo boxes speak
    // through their owner.
    if (qobject_cast<QComboBox*>(w->parentWidget())) continue;
    QAccessibleInterface* a = QAccessible::queryAccessibleInterface(w);
    if (!a || a->text(QAccessible::Name).trimmed().isEmpty()) unnamed << PathOf(w, window);
  }
  return unnamed;
}

// The mnemonic letters two visible controls of `window` share.
QString SharedLetters(QWidget* window) {
  QString seen, repeated;
  for (QWidget* w : window->findChildren<QWidget*>()) {
    if (!w->isVisibleTo(window)) continue;
    QString text;
    if (auto* l = qobject_cast<QLabel*>(w); l && l->buddy()) text = l->text();
    if (auto* b = qobject_cast<QAbstractButton*>(w)) text = b->text();
    const qsizetype at = text.indexOf(QRegularExpression(QStringLiteral("&[^&]")));
    if (at < 0) continue;
    const QChar c = text[at + 1].toLower();
    if (seen.contains(c) && !repeated.contains(c)) repeated += c;
    seen += c;
  }
  return repeated;
}

// The labels of a field in `window` that give it no mnemonic: Alt and a
// letter must reach every field that a label names. A label that explains a
// button leads to it without one: the button has its own letter.
QStringList LabelsWithoutMnemonic(QWidget* window) {
  QStringList without;
  for (QLabel* l : window->findChildren<QLabel*>()) {
    if (!l->isVisibleTo(window) || !l->buddy() || qobject_cast<QAbstractButton*>(l->buddy())) continue;
    if (!l->text().contains(QRegularExpression(QStringLiteral("&[^&]")))) without << l->text();
  }
  return without;
}

// The field labels of `window` whose letter `picture` (the whole window's)
// does not show underlined: under the letter, below the text's baseline, a
// dark line about as wide as the letter. Labels not wholly in view (scrolled
// away) and wrapping ones are left out.
QStringList UnderlinesNotDrawn(QWidget* window, const QImage& picture) {
  QStringList missing;
  const qreal dpr = picture.devicePixelRatio();
  for (QLabel* l : window->findChildren<QLabel*>()) {
    if (!l->isVisibleTo(window) || !l->buddy() || l->wordWrap()) continue;
    if (l->visibleRegion().boundingRect() != l->rect()) continue;
    const qsizetype at = l->text().indexOf(QRegularExpression(QStringLiteral("&[^&]")));
    if (at < 0) continue;
    const QString shown = QString(l->text()).remove(at, 1);
    const QFontMetrics fm(l->font());
    // Left aligned and centred in height, as the labels are laid out.
    const QRect box = l->contentsRect().translated(l->mapTo(window, QPoint(0, 0)));
    const int baseline = box.top() + (box.height() - fm.height()) / 2 + fm.ascent();
    const int left = box.left() + fm.horizontalAdvance(shown.left(at));
    const int width = fm.horizontalAdvance(shown.at(at));
    bool drawn = false;
    for (int y = qRound((baseline + 1) * dpr); y < qRound((box.bottom() + 1) * dpr) && !drawn; ++y) {
      int run = 0;
      for (int x = qRound((left - 1) * dpr); x < qRound((left + width + 1) * dpr) && !drawn; ++x) {
        run = qGray(picture.pixel(x, y)) < 128 ? run + 1 : 0;
        drawn = run >= qRound((width - 2) * dpr);
      }
    }
    if (!drawn) missing << l->text();
  }
  return missing;
}

class EveryWindowTest : public UiTest {
 protected:
  EveryWindowTest() {
    std::filesystem::create_directories(CommDriversFolder());
    WriteWholeFile(CommDriversFolder() + "/hpgl.cnf", "[Common]\r\n");
    WriteWholeFile(CommDriversFolder() + "/hpgl.pst", "x");
    // PC6 never answers: the manager shows its device offline, with the bar.
    std::string text = kFiveDevices;
    text.replace(text.find("TESTPC=Local\r\n"), 14, "TESTPC=Local\r\nPC6=\r\n");
    WriteSpoolerFile(text + "[Generic Driver]\r\nType=Plot\r\nDriverName=Others\r\nMachineModel=Plotters\r\n" +
                     "[\\\\PC6]\r\nR6=Plot\r\n");
    QDir().mkpath(OUTRIG_SCREENSHOTS);
  }

  // Looks at `w` as `name` in `language`: the picture, then the checks.
  void Look(QWidget* w, const QString& name, const QString& language) {
    SCOPED_TRACE((name + " " + language).toStdString());
    QTest::qWait(20);
    const QString file =
        QStringLiteral(OUTRIG_SCREENSHOTS "/window-%1-%2-scale%3.png").arg(name, language, QString::number(Scale()));
    const QImage picture = w->grab().toImage();
    EXPECT_TRUE(picture.save(file, "PNG")) << file.toStdString();
    EXPECT_EQ(UnderlinesNotDrawn(w, picture).join(" | ").toStdString(), "") << "a letter not underlined in the picture";
    const QSize room = Room();
    const QSize least = w->minimumSize().expandedTo(w->minimumSizeHint());
    EXPECT_LE(least.width(), room.width()) << "cannot be made narrow enough";
    EXPECT_LE(least.height(), room.height()) << "cannot be made low enough (" << least.height() << ")";
    EXPECT_LE(w->height(), room.height()) << "opens taller than the screen";
    EXPECT_EQ(Unnamed(w).join(", ").toStdString(), "") << "no accessible name";
    EXPECT_EQ(SharedLetters(w).toStdString(), "") << "a shared mnemonic";
    EXPECT_EQ(LabelsWithoutMnemonic(w).join(" | ").toStdString(), "") << "a label without a mnemonic";
    const QMap<QString, QString> texts = TextsOf(w);
    if (language == QLatin1String("en")) {
      english_[name] = texts;
      return;
    }
    QStringList untranslated;
    for (auto it = texts.begin(); it != texts.end(); ++it) {
      const QString english = english_[name].value(it.key());
      if (!it.value().isEmpty() && it.value() == english && !SameInEveryLanguage(english)) untranslated << english;
    }
    EXPECT_EQ(untranslated.join(" | ").toStdString(), "") << "English in the German window";
  }

  // Walks every window once in `language`.
  void Walk(const QString& language) {
    ModalDriver driver;
    driver.On<CTarnwickDlg>(
        "manager",
        [&](CTarnwickDlg* d) {
          QTRY_VERIFY_WITH_TIMEOUT(!d->ReadingOtherComputers(), 8000);
          EXPECT_TRUE(d->findChild<QWidget*>("offlineBar")->isVisible()) << "PC6 is offline";
          // The offline row chosen: its reason on the status line.
          SelectRow(d, 6);
          EXPECT_FALSE(d->StatusText().isEmpty());
          Look(d, "device-manager", language);
          d->findChild<QAction*>(QStringLiteral("IDM_16"))->trigger();
        },
        QStringLiteral("IDD_102"));
    driver.On<ui::CAboutDlg>("about", [&](ui::CAboutDlg* a) {
      Look(a, "about", language);
      a->accept();
    });
    driver.On<CTarnwickDlg>(
        "manager: Check...",
        [](CTarnwickDlg* d) { d->findChild<QAbstractButton*>(QStringLiteral("IDC_CHECK"))->click(); },
        QStringLiteral("IDD_102"));
    driver.On<ui::CCheckDlg>("check", [&](ui::CCheckDlg* c) {
      QTRY_VERIFY_WITH_TIMEOUT(c->findChild<QLabel*>("IDC_CHECK_STATUS")->text().size() > 0, 8000);
      QTest::qWait(50);
      Look(c, "check", language);
      c->reject();
    });
    driver.On<CTarnwickDlg>(
        "manager: Add", [](CTarnwickDlg* d) { Control<QAbstractButton>(d, 1003)->click(); }, QStringLiteral("IDD_102"));
    driver.On<CPlotterWizard>("wizard", [&](CPlotterWizard* w) {
      QTest::qWait(20);
      Look(w, "wizard-location", language);
      w->next();
      QTest::qWait(20);
      Look(w, "wizard-communication", language);
      // The network target's fields.
      auto* port = Control<QComboBox>(w, 1101);
      port->setCurrentIndex(port->findText("TCP/IP"));
      emit port->activated(port->currentIndex());
      Look(w, "wizard-communication-tcpip", language);
      for (const char* field : {"tcpipAddress", "tcpipPort"}) {
        auto* edit = w->findChild<QLineEdit*>(field);
        ASSERT_NE(edit, nullptr) << field;
        EXPECT_TRUE(edit->isEnabled()) << field << " is open for a TCP/IP port";
        const auto labels = w->findChildren<QLabel*>();
        EXPECT_TRUE(std::any_of(labels.begin(), labels.end(), [&](QLabel* l) { return l->buddy() == edit; }))
            << field << " has a label that leads to it";
      }
      const std::pair<int, const char*> pages[] = {{ui::kPageNesting, "wizard-nesting"},
                                                   {ui::kPageName, "wizard-name"},
                                                   {ui::kPageNetConnect, "wizard-network"}};
      for (const auto& [id, name] : pages) {
        w->MakePageActive(id);
        QTest::qWait(20);
        Look(w, name, language);
      }
      // A name page the queue-folder rule refuses: its reason is in the
      // window's language too.
      w->MakePageActive(ui::kPageName);
      const std::pair<int, QString> fields[] = {{1015, QStringLiteral("usr")}, {1019, QStringLiteral("/")}};
      for (const auto& [id, value] : fields) {
        auto* edit = Control<QLineEdit>(w, id);
        edit->setText(value);
        emit edit->textEdited(value);
      }
      QTimer::singleShot(0, w, [w] { w->button(QWizard::FinishButton)->click(); });
    });
    driver.On<QMessageBox>("wizard: the queue folder refused", [&](QMessageBox* box) {
      EXPECT_NE(box->text().indexOf(QStringLiteral("'/usr'")), -1) << box->text().toStdString();
      Look(box, "name-refused", language);
      box->accept();
    });
    driver.On<CPlotterWizard>("wizard, kept open by the refusal",
                              [](CPlotterWizard* w) { static_cast<QDialog*>(w)->done(QDialog::Rejected); });
    driver.On<CTarnwickDlg>(
        "manager: Properties",
        [](CTarnwickDlg* d) {
          QTreeWidget* list = Control<QTreeWidget>(d, 1008);
          list->clearSelection();
          list->topLevelItem(1)->setSelected(true);
          Control<QAbstractButton>(d, 1005)->click();
        },
        QStringLiteral("IDD_102"));
    driver.On<CPlotterWizard>("properties", [&](CPlotterWizard* w) {
      Look(w, "properties", language);
      static_cast<QDialog*>(w)->done(QDialog::Rejected);
    });
    driver.On<CTarnwickDlg>(
        "close", [](CTarnwickDlg* d) { d->reject(); }, QStringLiteral("IDD_102"));
    CTarnwickDlg dialog;
    driver.Start();
    dialog.RunModal();
    EXPECT_TRUE(driver.AllStepsRan()) << driver.Failure().toStdString();
  }

  QMap<QString, QMap<QString, QString>> english_;
};

TEST_F(EveryWindowTest, InEnglishAndGermanTheyFitHaveNamesAndSpeakTheLanguage) {
  struct EnglishAgain {
    ~EnglishAgain() { ui::UseLanguage(QLocale(QLocale::English)); }
  } english;
  ui::UseLanguage(QLocale(QLocale::English));
  Walk(QStringLiteral("en"));
  ui::UseLanguage(QLocale(QLocale::German, QLocale::Germany));
  Walk(QStringLiteral("de"));
  EXPECT_EQ(english_.size(), 11);
}

}  // namespace
}  // namespace outrig::test
