// What the world model asks of classes that live above it: the damage a
// projectile carries and the start of an effect at a point. The battlefield
// classes implement them; core finds them with a cast, so it needs no
// battlefield header.
#pragma once

// A projectile that hits subtracts this from what it hits.
class DamageSource {
 public:
  virtual int HitDamage() const = 0;

 protected:
  ~DamageSource() = default;
};

// An effect started at a centre in whole map pixels.
class PointEffect {
 public:
  virtual void StartAt(int x, int y, int kind, bool playSound) = 0;

 protected:
  ~PointEffect() = default;
};

// The damage of a hit from this object; 0 when it carries none.
class WorldObject;
int HitDamageOf(const WorldObject* hitter);
