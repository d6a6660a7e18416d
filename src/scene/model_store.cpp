// Program-wide stores of the scene model's records. Records are made in
// blocks that never move, each one after the other in memory, so that the
// points and faces of a mesh, made one after another while it is read, lie
// together; nothing is released while the program runs.
#include "scene/model_store.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <new>
#include <type_traits>
#include <vector>

#include "scene/camera.h"
#include "scene/face.h"
#include "scene/mesh_object.h"
#include "scene/scene.h"
#include "scene/scene_point.h"
#include "scene/trig.h"

namespace {

// Blocks of 64 records at first, each twice the last, up to 16384 records.
constexpr size_t kFirstBlock = 64;
constexpr size_t kLargestBlock = 16384;

template <typename Record>
class Store {
 public:
  ~Store() { release(); }

  // A new value-initialised record at the end of the store.
  Record* add() {
    if (used_ == capacity_) {
      const size_t capacity =
          blocks_.empty() ? kFirstBlock : std::min(capacity_ * 2, kLargestBlock);
      blocks_.push_back(std::unique_ptr<Slot[]>(new Slot[capacity]));
      capacity_ = capacity;
      used_ = 0;
    }
    void* slot = &blocks_.back()[used_];
    ++used_;
    if constexpr (std::is_trivially_copyable_v<Record>) {
      // A copy of a blank record: as fast as a few vector stores, where
      // value-initialising one is a slow string instruction.
      std::memcpy(slot, &blank_, sizeof(Record));
      return std::launder(static_cast<Record*>(slot));
    } else {
      return new (slot) Record();
    }
  }

  void release() {
    for (size_t b = 0; b < blocks_.size(); ++b) {
      const size_t made = b + 1 == blocks_.size() ? used_ : sizeOfBlock(b);
      for (size_t i = 0; i < made; ++i) {
        std::launder(reinterpret_cast<Record*>(&blocks_[b][i]))->~Record();
      }
    }
    blocks_.clear();
    capacity_ = used_ = 0;
  }

 private:
  struct Slot {
    alignas(Record) unsigned char bytes[sizeof(Record)];
  };
  // Records in block b: each holds twice the one before, up to the largest.
  static size_t sizeOfBlock(size_t b) {
    return std::min(kFirstBlock << std::min<size_t>(b, 20), kLargestBlock);
  }

  const Record blank_{};
  std::vector<std::unique_ptr<Slot[]>> blocks_;
  size_t capacity_ = 0;  // records the last block holds
  size_t used_ = 0;      // records made in it
};

// The stores are never destroyed: the model lives until the program ends,
// and freeing it record by record at exit would only cost time.
Store<ScenePoint>& scenePoints = *new Store<ScenePoint>;
Store<Face>& faces = *new Store<Face>;
Store<MeshObject>& meshObjects = *new Store<MeshObject>;
Store<Camera>& cameras = *new Store<Camera>;
Store<Scene>& scenes = *new Store<Scene>;

}  // namespace

ScenePoint* storeScenePoint() { return scenePoints.add(); }
Face* storeFace() { return faces.add(); }
MeshObject* storeMeshObject() { return meshObjects.add(); }
Camera* storeCamera() { return cameras.add(); }
Scene* storeScene() { return scenes.add(); }

void releaseSceneModel() {
  currentScene = nullptr;
  currentCamera = nullptr;
  scratchPoint = nullptr;
  scenes.release();
  cameras.release();
  meshObjects.release();
  faces.release();
  scenePoints.release();
}
