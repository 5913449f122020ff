// Level files and the resume file of the running game.
#include "game/core/GameApp.h"

// Being written: until then no level or resume file is read or written.
bool GameApp::LoadLevel(const String&) { return false; }
bool GameApp::ReadLevelTitle(const String&, String&) { return false; }
bool GameApp::ReadLevelBody(File&, bool) { return false; }
bool GameApp::LoadObjectResources() { return false; }
bool GameApp::WriteLevel(File&) { return false; }
bool GameApp::SaveLevelFile(const String&) { return false; }
bool GameApp::SaveResume(int) { return false; }
bool GameApp::LoadResume(int32_t&) { return false; }
bool GameApp::ResumeExists() { return false; }
void GameApp::DeleteResume() {}
