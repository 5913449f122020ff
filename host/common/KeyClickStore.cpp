/*
 * Stores named parameters and answers provisioning documents by scanning their text for tags,
 * without a full XML parser. Process takes the tags in order, stores what parm tags set and puts
 * an answer in place of each named parm-query, so a query sees values set earlier in the same
 * document. Text around the replaced queries is carried over to the answer.
 */
#include "host/common/KeyClickStore.h"

#include "host/common/Windows1252.h"

namespace host {
namespace {

// The value of attribute name inside the tag text, or false.
bool Attribute(const std::string& tag, const std::string& name, std::string& value) {
  size_t at = 0;
  while ((at = tag.find(name, at)) != std::string::npos) {
    // The name must follow white space, so a search for "name" passes over "surname=" and goes on.
    bool startsWord = at > 0 && (tag[at - 1] == ' ' || tag[at - 1] == '\t' ||
                                 tag[at - 1] == '\n' || tag[at - 1] == '\r');
    size_t p = at + name.size();
    while (p < tag.size() && tag[p] == ' ') ++p;
    if (startsWord && p < tag.size() && tag[p] == '=') {
      ++p;
      while (p < tag.size() && tag[p] == ' ') ++p;
      if (p < tag.size() && (tag[p] == '"' || tag[p] == '\'')) {
        char quote = tag[p];
        size_t end = tag.find(quote, p + 1);
        if (end == std::string::npos) return false;
        value = tag.substr(p + 1, end - p - 1);
        return true;
      }
    }
    at = p;
  }
  return false;
}

bool IsTagStart(const std::string& text, size_t at, const std::string& element) {
  if (text.compare(at, element.size() + 1, "<" + element) != 0) return false;
  // The character after the element name must end it, otherwise "<parm" would also match
  // "<parm-query".
  size_t after = at + element.size() + 1;
  return after < text.size() &&
         (text[after] == ' ' || text[after] == '/' || text[after] == '>' || text[after] == '\t');
}

}  // namespace

void KeyClickStore::Set(const std::string& name, const std::string& value) {
  // An existing entry is overwritten in place, which keeps each name at most once in the list;
  // Remove and Get rely on that by stopping at the first match.
  for (auto& entry : values_) {
    if (entry.first == name) {
      entry.second = value;
      return;
    }
  }
  values_.emplace_back(name, value);
}

void KeyClickStore::Remove(const std::string& name) {
  for (auto it = values_.begin(); it != values_.end(); ++it) {
    if (it->first == name) {
      values_.erase(it);
      return;
    }
  }
}

bool KeyClickStore::Get(const std::string& name, std::string& value) const {
  for (const auto& entry : values_) {
    if (entry.first == name) {
      value = entry.second;
      return true;
    }
  }
  return false;
}

bool KeyClickStore::Process(const std::u16string& document, std::u16string& answer) {
  std::string text = Utf8FromUtf16(document);
  if (text.find("<wap-provisioningdoc") == std::string::npos) return false;
  std::string reply;
  size_t copied = 0;
  for (size_t at = text.find('<'); at != std::string::npos; at = text.find('<', at + 1)) {
    bool query = IsTagStart(text, at, "parm-query");
    bool set = !query && IsTagStart(text, at, "parm");
    if (!query && !set) continue;
    size_t end = text.find('>', at);
    // An unclosed tag refuses the document and leaves answer untouched, though values set by
    // earlier tags are already stored.
    if (end == std::string::npos) return false;
    std::string tag = text.substr(at, end + 1 - at);
    std::string name;
    // A tag without a name is not counted as copied, so it reaches the answer as it stands.
    if (!Attribute(tag, "name", name)) continue;
    if (set) {
      std::string value;
      if (Attribute(tag, "value", value)) Set(name, value);
      continue;
    }
    std::string value;
    // copied marks how much of the text has been dealt with. For a query at 40 with copied at 0,
    // characters 0 to 39 go in first, then the replacement.
    reply += text.substr(copied, at - copied);
    if (Get(name, value)) {
      reply += "<parm name=\"" + name + "\" value=\"" + value + "\"/>";
    } else {
      reply += "<parm-query name=\"" + name + "\" error=\"parm-query-error\"/>";
    }
    // Moving past the '>' drops the original query from the answer, and the search goes on after
    // the tag.
    copied = end + 1;
    at = end;
  }
  // Without any query copied is still 0, so the whole document is echoed.
  reply += text.substr(copied);
  answer = Utf16FromUtf8(reply);
  return true;
}

}  // namespace host
