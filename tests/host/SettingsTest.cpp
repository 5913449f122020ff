#include <gtest/gtest.h>

#include <map>

#include "host/common/HostSettings.h"
#include "host/common/KeyClickStore.h"
#include "host/common/RegistryStandIn.h"
#include "host/common/Windows1252.h"
#include "host/headless/HeadlessHost.h"

namespace {

// A missing name answers null, as getenv does, so an unset variable stays distinct from an empty
// one. The returned pointers belong to env, which outlives the call.
host::HostSettings Parse(const std::map<std::string, std::string>& env) {
  return host::ParseHostSettings([&](const char* name) -> const char* {
    auto it = env.find(name);
    return it == env.end() ? nullptr : it->second.c_str();
  });
}

TEST(HostSettingsTest, DefaultsWithoutVariables) {
  host::HostSettings s = Parse({});
  EXPECT_EQ(s.backEnd, "sdl");
  EXPECT_EQ(s.screenWidth, 0);
  EXPECT_EQ(s.scale, 0);
  EXPECT_EQ(s.osMajor, 5);
  EXPECT_EQ(s.osMinor, 2);
  EXPECT_EQ(s.oemInfo, "Brastle Desktop");
  EXPECT_EQ(s.orientation, 0);
  EXPECT_TRUE(s.keyClick.empty());
  // The folder stays empty because not even HOME is in the map, so there is nothing to derive it
  // from.
  EXPECT_TRUE(s.saveDir.empty());
  EXPECT_TRUE(s.warnings.empty());
}

TEST(HostSettingsTest, ReadsEveryVariable) {
  host::HostSettings s = Parse({{"BRASTLE_HOST", "headless"},
                                {"BRASTLE_SCREEN", "480x640"},
                                {"BRASTLE_SCALE", "2"},
                                {"BRASTLE_SAVE_DIR", "/srv/saves"},
                                {"BRASTLE_OS_VERSION", "4.20"},
                                {"BRASTLE_OEM_INFO", "SGH-i900"},
                                {"BRASTLE_ORIENTATION", "4"},
                                {"BRASTLE_KEYCLICK", "ModeGSM=0, Mode:1"},
                                {"BRASTLE_PROGRAM_DIR", "/opt/brastle"}});
  EXPECT_EQ(s.backEnd, "headless");
  EXPECT_EQ(s.screenWidth, 480);
  EXPECT_EQ(s.screenHeight, 640);
  EXPECT_EQ(s.scale, 2);
  EXPECT_EQ(s.saveDir, "/srv/saves");
  // The version is two whole numbers around the dot, not a decimal fraction: "4.20" gives 4 and
  // 20, not 4 and 2.
  EXPECT_EQ(s.osMajor, 4);
  EXPECT_EQ(s.osMinor, 20);
  EXPECT_EQ(s.oemInfo, "SGH-i900");
  EXPECT_EQ(s.orientation, 4);
  // The list is split at commas, the blank after a comma is dropped, and either '=' or ':' parts a
  // name from its value. The order of the entries is kept.
  ASSERT_EQ(s.keyClick.size(), 2u);
  EXPECT_EQ(s.keyClick[0], std::make_pair(std::string("ModeGSM"), std::string("0")));
  EXPECT_EQ(s.keyClick[1], std::make_pair(std::string("Mode"), std::string("1")));
  EXPECT_EQ(s.programDir, "/opt/brastle");
  EXPECT_TRUE(s.warnings.empty());
}

TEST(HostSettingsTest, SaveDirFallsBackToXdgThenHome) {
  // XDG_DATA_HOME wins over HOME and gets "/brastle" added. HOME alone gets the longer
  // ".local/share/brastle", and an explicit BRASTLE_SAVE_DIR is used just as it is.
  EXPECT_EQ(Parse({{"XDG_DATA_HOME", "/x/data"}, {"HOME", "/home/me"}}).saveDir,
            "/x/data/brastle");
  EXPECT_EQ(Parse({{"HOME", "/home/me"}}).saveDir, "/home/me/.local/share/brastle");
  EXPECT_EQ(Parse({{"BRASTLE_SAVE_DIR", "/s"}, {"HOME", "/home/me"}}).saveDir, "/s");
}

TEST(HostSettingsTest, BadValuesKeepDefaultsAndWarn) {
  // Each case sets a single variable, so a warning can only come from that value. Orientation 3 is
  // refused although 4 is accepted elsewhere, so the values are separate codes, neither a range
  // nor degrees.
  struct Case {
    const char* name;
    const char* value;
  } cases[] = {{"BRASTLE_HOST", "x11"},           {"BRASTLE_SCREEN", "240"},
               {"BRASTLE_SCREEN", "0x320"},       {"BRASTLE_SCREEN", "240x320x2"},
               {"BRASTLE_SCREEN", "99999x320"},   {"BRASTLE_SCALE", "0"},
               {"BRASTLE_SCALE", "two"},          {"BRASTLE_OS_VERSION", "five"},
               {"BRASTLE_ORIENTATION", "3"},      {"BRASTLE_ORIENTATION", "90"},
               {"BRASTLE_KEYCLICK", "Mode"},      {"BRASTLE_SUSPEND_ON_MINIMIZE", "maybe"}};
  const host::HostSettings defaults = Parse({});
  for (const Case& c : cases) {
    host::HostSettings s = Parse({{c.name, c.value}});
    // Exactly one warning: a bad value must not pass in silence, nor be reported twice.
    EXPECT_EQ(s.warnings.size(), 1u) << c.name << "=" << c.value;
    EXPECT_EQ(s.backEnd, defaults.backEnd);
    EXPECT_EQ(s.screenWidth, 0);
    EXPECT_EQ(s.scale, 0);
    EXPECT_EQ(s.osMajor, 5);
    EXPECT_EQ(s.orientation, 0);
    EXPECT_TRUE(s.keyClick.empty());
  }
}

TEST(HostSettingsTest, SupportedScreenSizes) {
  for (auto [w, h] : {std::pair{240, 320}, {320, 240}, {240, 240}, {320, 320}, {240, 400},
                      {480, 640}, {640, 480}, {480, 800}, {800, 480}, {480, 320}, {320, 480}}) {
    EXPECT_TRUE(host::IsSupportedScreenSize(w, h)) << w << "x" << h;
  }
  EXPECT_FALSE(host::IsSupportedScreenSize(176, 220));
  // Both 320 and 400 occur in supported sizes, but not together: the pair is checked, not each
  // side alone.
  EXPECT_FALSE(host::IsSupportedScreenSize(320, 400));
}

// ---------------------------------------------------------------- key click

const char kQueryMode[] =
    "<wap-provisioningdoc> <characteristic type=\"Sounds\">  <characteristic "
    "type=\"ControlPanel\\Sounds\\KeyPress\">   <parm-query name=\"Mode\" />  "
    "</characteristic> </characteristic></wap-provisioningdoc>";

// Has the shape of kQueryMode with a parm in place of the parm-query. Name and value go in without
// XML escaping, so pass only plain text.
std::string SetDocument(const std::string& name, const std::string& value) {
  return "<wap-provisioningdoc> <characteristic type=\"Sounds\">  <characteristic "
         "type=\"ControlPanel\\Sounds\\KeyPress\">   <parm name=\"" + name + "\" value=\"" +
         value + "\"/>  </characteristic> </characteristic></wap-provisioningdoc>";
}

// Expects the store to accept the document. One that should be refused has to go to Process()
// directly, as in OnlyTheNamedParameterAnswers.
std::string Ask(host::KeyClickStore& store, const std::string& document) {
  std::u16string answer;
  EXPECT_TRUE(store.Process(host::Utf16FromUtf8(document), answer));
  return host::Utf8FromUtf16(answer);
}

TEST(KeyClickStoreTest, AbsentParameterAnswersQueryError) {
  host::KeyClickStore store;
  for (const char* name : {"Mode", "ModeGSM", "ModeCDMA"}) {
    std::string query = kQueryMode;
    // The search includes the quotes, so it finds the attribute's value, and 6 is the length of
    // "Mode" with both quotes.
    query.replace(query.find("\"Mode\""), 6, std::string("\"") + name + "\"");
    std::string answer = Ask(store, query);
    // An unknown parameter is no failure of Process(): the call succeeds, and the error stands
    // inside the answer beside the name asked for.
    EXPECT_NE(answer.find("parm-query-error"), std::string::npos) << name;
    EXPECT_NE(answer.find(name), std::string::npos);
  }
}

TEST(KeyClickStoreTest, QueryDisableRestoreCycle) {
  host::KeyClickStore store;
  store.Set("Mode", "2");
  std::string saved = Ask(store, kQueryMode);
  EXPECT_EQ(saved.find("parm-query-error"), std::string::npos);
  // The answer holds a parm element under the same path, so it is itself a document that sets the
  // value. The restore step below depends on this form.
  EXPECT_NE(saved.find("<parm name=\"Mode\" value=\"2\"/>"), std::string::npos);
  EXPECT_NE(saved.find("ControlPanel\\Sounds\\KeyPress"), std::string::npos);

  Ask(store, SetDocument("Mode", "0"));
  std::string value;
  ASSERT_TRUE(store.Get("Mode", value));
  EXPECT_EQ(value, "0");
  // Submitting the saved answer puts the old value back.
  Ask(store, saved);
  ASSERT_TRUE(store.Get("Mode", value));
  EXPECT_EQ(value, "2");
}

TEST(KeyClickStoreTest, OnlyTheNamedParameterAnswers) {
  host::KeyClickStore store;
  // "Mode" is the beginning of "ModeGSM", so a match by prefix would wrongly answer the query.
  store.Set("ModeGSM", "1");
  EXPECT_NE(Ask(store, kQueryMode).find("parm-query-error"), std::string::npos);
  std::u16string answer;
  // Text that is no provisioning document makes Process() itself return false, unlike the query
  // for an absent parameter.
  EXPECT_FALSE(store.Process(u"not a provisioning document", answer));
}

TEST(KeyClickStoreTest, HeadlessStoreFollowsTheSetting) {
  // The value passes from the variable into keyClick and from there into the store that the
  // headless host asks.
  host::HostSettings settings = Parse({{"BRASTLE_KEYCLICK", "Mode:1"}});
  host::HeadlessHost headless(settings);
  std::u16string answer;
  ASSERT_TRUE(headless.ProcessConfigXml(host::Utf16FromUtf8(kQueryMode), answer));
  EXPECT_NE(host::Utf8FromUtf16(answer).find("value=\"1\""), std::string::npos);
  // The host keeps the documents it was given, so a test can see what was sent.
  EXPECT_EQ(headless.ConfigXmlDocuments().size(), 1u);

  host::HeadlessHost plain;
  ASSERT_TRUE(plain.ProcessConfigXml(host::Utf16FromUtf8(kQueryMode), answer));
  EXPECT_NE(host::Utf8FromUtf16(answer).find("parm-query-error"), std::string::npos);
  // The same query succeeded just before, so the false below can only come from this switch.
  plain.SetConfigXmlFails(true);
  EXPECT_FALSE(plain.ProcessConfigXml(host::Utf16FromUtf8(kQueryMode), answer));
}

// ---------------------------------------------------------------- registry

TEST(RegistryStandInTest, SaveDirFolderAndValueName) {
  // Trailing slashes are dropped, an empty setting stays empty, and a relative folder becomes an
  // absolute one that ends in the same name.
  EXPECT_EQ(host::SaveDirHostFolder("/home/me/.local/share/brastle/"),
            "/home/me/.local/share/brastle");
  EXPECT_EQ(host::SaveDirHostFolder("/srv/saves"), "/srv/saves");
  EXPECT_EQ(host::SaveDirHostFolder(""), "");
  std::string relative = host::SaveDirHostFolder("saves//");
  ASSERT_FALSE(relative.empty());
  EXPECT_EQ(relative.front(), '/');
  EXPECT_EQ(relative.substr(relative.size() - 6), "/saves");
  EXPECT_TRUE(host::IsSaveDirValue("SOFTWARE\\Apps\\Quillory Brastle", "SaveDir"));
  // Case is ignored, as in the Windows registry, and so is a backslash at the end of the key.
  EXPECT_TRUE(host::IsSaveDirValue("software\\apps\\quillory brastle\\", "savedir"));
  EXPECT_FALSE(host::IsSaveDirValue("SOFTWARE\\Apps\\Other", "SaveDir"));
  EXPECT_FALSE(host::IsSaveDirValue("SOFTWARE\\Apps\\Quillory Brastle", "Language"));
}

TEST(RegistryStandInTest, HeadlessAnswersOnlyTheSaveDir) {
  host::HeadlessHost configured(Parse({{"BRASTLE_SAVE_DIR", "/srv/saves/"}}));
  std::u16string value;
  ASSERT_TRUE(configured.ReadRegistryString("SOFTWARE\\Apps\\Quillory Brastle", "SaveDir", value));
  // The answer is in the engine's form: backslashes as separators, and without the slash that
  // ended "/srv/saves/".
  EXPECT_EQ(value, u"\\srv\\saves");
  // Key and value name must both match. Either one wrong makes the read fail, even with a save
  // folder configured.
  EXPECT_FALSE(configured.ReadRegistryString("SOFTWARE\\Apps\\Quillory Brastle", "Other", value));
  EXPECT_FALSE(configured.ReadRegistryString("SOFTWARE\\Other", "SaveDir", value));

  host::HeadlessHost plain;
  // With no folder configured the read fails, which the caller can tell apart from an empty
  // string. Setting a value makes it answer, and removing it brings the failure back.
  EXPECT_FALSE(plain.ReadRegistryString("SOFTWARE\\Apps\\Quillory Brastle", "SaveDir", value));
  plain.SetRegistryValue("SOFTWARE\\Apps\\Quillory Brastle", "SaveDir", u"\\tmp\\x");
  ASSERT_TRUE(plain.ReadRegistryString("SOFTWARE\\Apps\\Quillory Brastle", "SaveDir", value));
  EXPECT_EQ(value, u"\\tmp\\x");
  plain.RemoveRegistryValue("SOFTWARE\\Apps\\Quillory Brastle", "SaveDir");
  EXPECT_FALSE(plain.ReadRegistryString("SOFTWARE\\Apps\\Quillory Brastle", "SaveDir", value));
}

// ---------------------------------------------------------------- code page

TEST(Windows1252Test, HighBytesRoundTrip) {
  std::string bytes;
  // Zero is left out, so byte b stands at index b - 1. The counter is an int because an 8-bit one
  // would wrap before reaching 256.
  for (int b = 1; b < 256; ++b) bytes += static_cast<char>(b);
  std::u16string wide = host::Utf16FromCp1252(bytes);
  // 0x80 is a place where Windows-1252 differs from Latin-1, while 0xFC below is the same in both.
  // A plain widening of bytes would pass only the second check.
  EXPECT_EQ(wide[0x80 - 1], u'\u20AC');  // euro sign
  EXPECT_EQ(wide[0xFC - 1], u'\u00FC');
  // The round trip includes the five bytes that Windows-1252 leaves unassigned, such as 0x81, so
  // these must survive as well.
  EXPECT_EQ(host::Cp1252FromUtf16(wide), bytes);
  EXPECT_EQ(host::Cp1252FromUtf8(host::Utf8FromCp1252(bytes)), bytes);
}

TEST(Windows1252Test, UnmappableAndBrokenInput) {
  // A character without a Windows-1252 byte becomes a single '?', and its neighbours are kept.
  EXPECT_EQ(host::Cp1252FromUtf16(u"a\u4E2Db"), "a?b");
  EXPECT_EQ(host::Utf16FromUtf8("a\xC3"), u"a\uFFFD");          // cut sequence
  // Both bytes together give one replacement character, not one each, and never a zero character.
  EXPECT_EQ(host::Utf16FromUtf8("\xC0\x80"), u"\uFFFD");        // overlong
  // This character is a surrogate pair in UTF-16. The two halves must be joined into one four-byte
  // sequence, not written as two of three bytes.
  EXPECT_EQ(host::Utf8FromUtf16(u"\U0001F600"), "\xF0\x9F\x98\x80");
}

}  // namespace
