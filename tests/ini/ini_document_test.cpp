// The document model on its own: bytes survive a parse and a serialisation,
// and the index kept up by edits always equals a fresh parse of the result.

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "config/ini/ini_document.h"
#include "text/cp1252.h"

namespace outrig::test {
namespace {

using namespace std::string_literals;

using ini::Document;

// Puts text through ini::Document in memory and compares its answers with a second source: the
// input bytes, a table of expected values, a fresh parse, or a plain list kept beside it. These
// two name lists serve the random edits twice, as the names to edit and as the names
// ExpectSameIndex asks both documents for, so an edit cannot land on a name that goes unchecked.
// Random edits pile up in one document and are checked after every step, so the label of a failure
// names the edit that brought it out. The generators have fixed seeds.
const std::vector<std::string> kSections = {"A", "a", "B", "Dup", "New", "\\\\PC\\Q"};
// k and K are one name in two spellings, as are A and a above, so edits and lookups in differing
// case hit the same entry.
const std::vector<std::string> kKeys = {"k", "K", "j", "Long Name", "x"};

// Every lookup the engine offers, compared between two documents.
void ExpectSameIndex(const Document& edited, const Document& reparsed, const std::string& step) {
  // The ASSERT macros return from this helper only; the caller has to look at HasFailure() to
  // stop.
  ASSERT_EQ(edited.SectionNames(), reparsed.SectionNames()) << step;
  for (const std::string& s : kSections) {
    std::string a, b;
    ASSERT_EQ(edited.KeyNames(s, a), reparsed.KeyNames(s, b)) << step << " section " << s;
    ASSERT_EQ(a, b) << step << " section " << s;
    for (const std::string& k : kKeys) {
      const std::string* x = edited.Find(s, k);
      const std::string* y = reparsed.Find(s, k);
      // Presence is compared first, so that y is known to be non-null when x is and both can be
      // dereferenced below.
      ASSERT_EQ(x == nullptr, y == nullptr) << step << " " << s << "/" << k;
      if (x) {
        ASSERT_EQ(*x, *y) << step << " " << s << "/" << k;
      }
    }
  }
}

TEST(IniDocument, ParseAndSerializeKeepEveryByte) {
  const std::vector<std::string> inputs = {
      "",
      "no line break",
      "[S]\r\nk=v\r\n",
      "\r\r\n\n\n\r",
      "[S]\0\r\nk=\0\n"s,
      "\xEF\xBB\xBF[S]\nk=v",
      "\xFF\xFE[\0S\0]\0\r\0\n\0k\0=\0v\0",
      "\xFF\xFE\x41",
      "\xFF\xFEx\0\r\0\r\0\n\0\x00\xD8y",
  };
  for (std::size_t i = 0; i < inputs.size(); ++i) {
    EXPECT_EQ(Document::Parse(inputs[i]).Serialize(), inputs[i]) << "input " << i;
  }
}

// Sections asked for one after another, in the file's order or not, through
// edits: each lookup finds the first section of its name, in any case, and
// a section after a deleted one is still found.
TEST(IniDocument, SectionsAskedForInTheFilesOrderFindTheFirstOfTheirName) {
  struct Case {
    const char* name;
    const char* file;
    std::vector<std::pair<std::string, std::string>> asked;  // section, its value of k
  };
  // In the duplicate case [b] with 3 comes right after [A]: asking for B after A must still give
  // 2, from the first section of the file.
  const Case cases[] = {
      {"in order", "[A]\r\nk=1\r\n[B]\r\nk=2\r\n[C]\r\nk=3\r\n", {{"A", "1"}, {"b", "2"}, {" C ", "3"}}},
      {"a duplicate after the one asked",
       "[B]\r\nk=2\r\n[A]\r\nk=1\r\n[b]\r\nk=3\r\n[a]\r\nk=4\r\n",
       {{"A", "1"}, {"B", "2"}, {"A", "1"}, {"b", "2"}}},
      {"the next of another name", "[A]\r\nk=1\r\n[B]\r\nk=2\r\n[C]\r\nk=3\r\n", {{"A", "1"}, {"C", "3"}, {"B", "2"}}},
      {"missing", "[A]\r\nk=1\r\n[B]\r\nk=2\r\n", {{"A", "1"}, {"Z", ""}, {"B", "2"}}},
  };
  for (const auto& c : cases) {
    // One document answers the whole list, so a lookup runs with whatever the earlier ones left
    // behind.
    const Document doc = Document::Parse(c.file);
    for (const auto& [section, value] : c.asked) {
      std::string_view found;
      // An empty expected value stands for a section that must not be found; found then stays the
      // empty view it started as.
      EXPECT_EQ(doc.FindValue(section, "k", found), !value.empty()) << c.name << ": " << section;
      EXPECT_EQ(found, value) << c.name << ": " << section;
    }
  }

  Document doc = Document::Parse("[A]\r\nk=1\r\n[B]\r\nk=2\r\n[C]\r\nk=3\r\n[b]\r\nk=4\r\n");
  std::string_view found;
  ASSERT_TRUE(doc.FindValue("A", "k", found));
  // Only the first section of the name goes: with B (k=2) deleted, the later [b] becomes the first
  // match and gives 4.
  ASSERT_TRUE(doc.DeleteSection("B"));
  ASSERT_TRUE(doc.FindValue("A", "k", found));
  EXPECT_TRUE(doc.FindValue("b", "k", found));
  EXPECT_EQ(found, "4");
  ASSERT_TRUE(doc.FindValue("A", "k", found));
  EXPECT_TRUE(doc.FindValue("C", "k", found));
  EXPECT_EQ(found, "3");
}

TEST(IniDocument, EditsKeepTheIndexTrue) {
  const std::vector<std::string> starts = {
      "",
      "[A]\r\nk=1\r\n",
      "loose=1\r\n; c\r\n[A]\r\nk=1\nK=2\n\n[B]\r\n;x\r\n[a]\r\nj=3\r\n[Dup]\r\n[Dup]\r\nk=4",
      "\xFF\xFE[\0A\0]\0\r\0\n\0k\0=\0\x00\x01",
  };
  // Outer spaces and quotes are part of the value here: Find must give back exactly what SetValue
  // was given.
  const std::vector<std::string> values = {"", "v", " padded ", "\"q\""};
  std::mt19937 random(7);
  for (std::size_t start = 0; start < starts.size(); ++start) {
    Document doc = Document::Parse(starts[start]);
    for (int step = 0; step < 400; ++step) {
      const std::string& s = kSections[random() % kSections.size()];
      const std::string& k = kKeys[random() % kKeys.size()];
      std::string label = "start " + std::to_string(start) + " step " + std::to_string(step);
      // 0 deletes a key, 1 a section, and 2 to 5 set a value, so sets outnumber deletions two to
      // one.
      switch (random() % 6) {
        case 0:
          // The key may be absent, so the result is not checked; the index must hold either way.
          doc.DeleteKey(s, k);
          label += " delete key " + s + "/" + k;
          break;
        case 1:
          doc.DeleteSection(s);
          label += " delete section " + s;
          break;
        default: {
          const std::string& v = values[random() % values.size()];
          doc.SetValue(s, k, v);
          label += " set " + s + "/" + k;
          const std::string* read = doc.Find(s, k);
          ASSERT_NE(read, nullptr) << label;
          ASSERT_EQ(*read, v) << label;
          break;
        }
      }
      Document reparsed = Document::Parse(doc.Serialize());
      ExpectSameIndex(doc, reparsed, label);
      if (HasFailure()) return;
    }
  }
}

TEST(IniDocument, ALargeSectionFindsTheFirstKeyOfEachNameThroughEdits) {
  // Large sections are searched through an index of their keys; what it
  // finds must be what a scan of the section's key lines in order finds:
  // the first key of the name, the next one once the first is deleted.
  struct Key {
    std::string name, value;
  };
  std::vector<Key> model;
  // Scans from the top, which defines the answer the document is held to. The iterator is good
  // only until model next changes, hence a fresh call at each use.
  auto first = [&](const std::string& name) {
    for (auto it = model.begin(); it != model.end(); ++it) {
      if (text::EqualsNoCase(it->name, name)) return it;
    }
    return model.end();
  };
  std::string text = "[Big]\r\n";
  for (int i = 0; i < 80; ++i) {
    // Keys 60 to 79 repeat keys 0 to 19 in upper case.
    Key key{i < 60 ? "Key" + std::to_string(i) : "KEY" + std::to_string(i - 60), "v" + std::to_string(i)};
    text += key.name + "=" + key.value + "\r\n";
    // Key 65, for example, is KEY5=v65, hidden behind Key5=v5 until that one is deleted.
    model.push_back(key);
  }
  Document doc = Document::Parse(text);
  std::mt19937 random(11);
  for (int step = 0; step < 3000; ++step) {
    // Numbers up to 99 reach past the 60 names in the text, so a set can add a key and a deletion
    // can find none.
    const std::string name = (random() % 2 ? "key" : "KeY") + std::to_string(random() % 100);
    std::string label = "step " + std::to_string(step);
    if (random() % 3 == 0) {
      label += " delete " + name;
      auto it = first(name);
      ASSERT_EQ(doc.DeleteKey("Big", name), it != model.end()) << label;
      // Only the first match is erased, so a later duplicate becomes the answer for the name.
      if (it != model.end()) model.erase(it);
    } else {
      const std::string value = "w" + std::to_string(random() % 4);
      label += " set " + name + "=" + value;
      auto it = first(name);
      // SetValue reports a change, not success: false means the key already held that value.
      const bool changes = it == model.end() || it->value != value;
      ASSERT_EQ(doc.SetValue("Big", name, value), changes) << label;
      if (it == model.end()) {
        // A new key goes to the end of the section in the spelling given, while a set on an
        // existing key keeps the old spelling: setting KeY5 leaves Key5 named as it is. The
        // comparison of names below depends on both.
        model.push_back({name, value});
      } else {
        it->value = value;
      }
    }
    for (int i = 0; i < 100; ++i) {
      const std::string asked = "kEy" + std::to_string(i);
      auto it = first(asked);
      std::string_view value;
      ASSERT_EQ(doc.FindValue("Big", asked, value), it != model.end()) << label << ", reading " << asked;
      if (it != model.end()) {
        ASSERT_EQ(value, it->value) << label << ", reading " << asked;
      }
    }
    std::string names, expected;
    for (const Key& key : model) expected += key.name + '\0';
    ASSERT_TRUE(doc.KeyNames("Big", names)) << label;
    ASSERT_EQ(names, expected) << label;
  }
  Document reparsed = Document::Parse(doc.Serialize());
  for (const Key& key : model) {
    std::string_view value;
    ASSERT_TRUE(reparsed.FindValue("Big", key.name, value)) << key.name;
    // The expected value is looked up by name again, since key itself may be a later duplicate
    // that a lookup cannot reach.
    EXPECT_EQ(value, first(key.name)->value) << key.name;
  }
}

}  // namespace
}  // namespace outrig::test
