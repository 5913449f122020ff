// The program's entry after start-up, and the game's factory it calls.
#pragma once

class EngineApp;

// Runs the program on the installed host back end; answers the exit code.
// The command line is not read.
int WinMain(void* instance, void* previousInstance, const char* commandLine, int showCommand);

// Creates the one application object; defined by the game.
EngineApp* CreateGameApp();

// Window creation with the single-instance rule; false ends the program.
bool CreateMainWindow(void* instance, int showCommand);

// Deletes the application through its virtual destructor and clears the pointer.
void DestroyApplication(EngineApp** application);

// Tells the user what start-up could not do (the desktop prints one line on
// standard error) and about which engine path; WinMain then ends with code 1.
void ReportStartupFailure(const char* what, const char* path);
