/*
 * Checks that a factory makes objects just for ids inside its table, and just when the object made
 * answers the id that was asked for. The classes come from one creator function shared by all
 * factories, so the fixture installs TestClasses before a test and puts the former creator back
 * afterwards.
 */
#include "game/core/ObjectFactory.h"

#include <gtest/gtest.h>

#include "game/core/WorldObject.h"

namespace {

class TaggedObject : public WorldObject {
 public:
  TaggedObject(GameApp* owner, int id) : WorldObject(owner), id_(id) {}
  int GetTypeId() const override { return id_; }

 private:
  int id_;
};

// Makes ids 0..36 as themselves, except 5, which answers the wrong class.
WorldObject* TestClasses(GameApp* owner, int typeId) {
  return new TaggedObject(owner, typeId == 5 ? 6 : typeId);
}

class ObjectFactoryTest : public ::testing::Test {
 protected:
  void SetUp() override {
    saved_ = ObjectFactory::InstalledClasses();
    ObjectFactory::InstallClasses(&TestClasses);
  }
  void TearDown() override { ObjectFactory::InstallClasses(saved_); }
  WorldObjectCreator saved_ = nullptr;
};

TEST_F(ObjectFactoryTest, AnswersIdsInsideTheTableOnly) {
  ObjectFactory factory;
  EXPECT_EQ(factory.TypeCount(), 37);
  for (int id : {-1, 37, 255}) EXPECT_EQ(factory.Create(id), nullptr) << id;
  for (int id : {0, 36}) {
    WorldObject* object = factory.Create(id);
    ASSERT_NE(object, nullptr) << id;
    EXPECT_EQ(object->GetTypeId(), id);
    // A factory made without an owner passes null on to the object, which the caller then has to
    // delete.
    EXPECT_EQ(object->owner, nullptr);
    delete object;
  }
}

TEST_F(ObjectFactoryTest, RefusesAClassThatAnswersAnotherId) {
  // Asked for 5, TestClasses makes an object that says 6, so the caller gets null.
  EXPECT_EQ(ObjectFactory().Create(5), nullptr);
}

TEST_F(ObjectFactoryTest, WithoutClassesEveryIdIsRefused) {
  ObjectFactory::InstallClasses(nullptr);
  EXPECT_EQ(ObjectFactory().Create(0), nullptr);
}

}  // namespace
