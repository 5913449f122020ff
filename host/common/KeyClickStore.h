// The shell's configuration-XML service, reduced to what the key-click
// setting needs: parameters of one characteristic with their values.
//
// A query document (<parm-query name="Mode" />) is answered with the same
// document where the query became <parm name="Mode" value="1"/>, or, for a
// parameter the device does not have, <parm-query name="Mode"
// error="parm-query-error"/>. A document with <parm name=.. value=../> (a set
// document, or a stored answer submitted again) sets the value and is echoed.
#pragma once

#include <string>
#include <utility>
#include <vector>

namespace host {

class KeyClickStore {
 public:
  // False when the text is not a provisioning document.
  bool Process(const std::u16string& document, std::u16string& answer);

  void Set(const std::string& name, const std::string& value);
  void Remove(const std::string& name);
  // False when the parameter is absent.
  bool Get(const std::string& name, std::string& value) const;
  void Clear() { values_.clear(); }

 private:
  std::vector<std::pair<std::string, std::string>> values_;
};

}  // namespace host
