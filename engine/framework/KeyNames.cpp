/*
 * Translates key codes into display text by searching a fixed table, with the bare number as
 * fallback.
 */
#include "engine/framework/KeyNames.h"

// The entry count must agree with kKeyNameCount: too many entries do not compile, and too few
// leave entries with a null name at the end.
const KeyNameEntry kKeyNames[kKeyNameCount] = {
    {48, "<0>"},     {49, "<1>"},     {50, "<2>"},      {51, "<3>"},      {52, "<4>"},
    {53, "<5>"},     {54, "<6>"},     {55, "<7>"},      {56, "<8>"},      {57, "<9>"},
    {119, "<*>"},    {120, "<#>"},    {37, "Left"},     {39, "Right"},    {38, "Up"},
    {40, "Down"},    {13, "Action"},  {112, "Soft1"},   {113, "Soft2"},   {114, "Talk"},
    {115, "End"},    {91, "Home"},    {27, "Back"},     {121, "Rec"},     {129, "Power"},
    {233, "Camera"}, {177, "Rewind"}, {179, "Play"},    {176, "Forward"}, {65, "A"},
    {66, "B"},       {67, "C"},       {68, "D"},        {69, "E"},        {70, "F"},
    {71, "G"},       {72, "H"},       {73, "I"},        {74, "J"},        {75, "K"},
    {76, "L"},       {77, "M"},       {78, "N"},        {79, "O"},        {80, "P"},
    {81, "Q"},       {82, "R"},       {83, "S"},        {84, "T"},        {85, "U"},
    {86, "V"},       {87, "W"},       {88, "X"},        {89, "Y"},        {90, "Z"},
};

// Null tells the caller that the code has no name.
const char* FindKeyName(int code) {
  for (const KeyNameEntry& entry : kKeyNames) {
    if (entry.code == code) return entry.name;
  }
  return nullptr;
}

// Gives text for any code: 13 yields "Action", while 200, which is not in the table, yields
// "<200>".
String KeyName(int code) {
  if (const char* name = FindKeyName(code)) return String(name);
  String text;
  text.Format("<%d>", code);
  return text;
}
