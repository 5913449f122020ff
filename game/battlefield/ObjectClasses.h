// The world-object classes of the battlefield, by type id.
#pragma once

class GameApp;
class WorldObject;

// A new object of the class with that id, or null while the id has no class.
WorldObject* NewBattlefieldObject(GameApp* owner, int typeId);
