// Every engine component that data files can name. They are registered here, in the data
// layer, because reading and writing them needs the data layer and the engine modules below it
// must not know it.

#include "engine/anim/Animator.h"
#include "engine/camera/CameraBrain.h"
#include "engine/camera/CameraNoise.h"
#include "engine/camera/VirtualCamera.h"
#include "engine/data/ComponentFormats.h"
#include "engine/input/Joystick.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/rope/Rope.h"
#include "engine/rope/RopeCursor.h"
#include "engine/spline/Spline.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/SafeArea.h"
#include "engine/ui/Text.h"

namespace engine {

// Each line gives a C++ type and, separately, the text that stands for it in data files. The two
// are spelled alike here, but renaming a class leaves its text as it was, while changing the text
// changes the name that data files have to use.
CHARGELOT_COMPONENT(Animator, "Animator");
// The lines keep the order of the component includes above, module by module, so a type missing
// from either list is easy to spot.
CHARGELOT_COMPONENT(CameraBrain, "CameraBrain");
CHARGELOT_COMPONENT(CameraNoise, "CameraNoise");
CHARGELOT_COMPONENT(VirtualCamera, "VirtualCamera");
CHARGELOT_COMPONENT(Joystick, "Joystick");
CHARGELOT_COMPONENT(BoxCollider, "BoxCollider");
CHARGELOT_COMPONENT(CapsuleCollider, "CapsuleCollider");
CHARGELOT_COMPONENT(CharacterController, "CharacterController");
CHARGELOT_COMPONENT(Rigidbody, "Rigidbody");
CHARGELOT_COMPONENT(SphereCollider, "SphereCollider");
CHARGELOT_COMPONENT(Camera, "Camera");
CHARGELOT_COMPONENT(Light, "Light");
CHARGELOT_COMPONENT(MeshFilter, "MeshFilter");
CHARGELOT_COMPONENT(MeshRenderer, "MeshRenderer");
CHARGELOT_COMPONENT(ParticleSystem, "ParticleSystem");
CHARGELOT_COMPONENT(Rope, "Rope");
CHARGELOT_COMPONENT(RopeCursor, "RopeCursor");
CHARGELOT_COMPONENT(Spline, "Spline");
CHARGELOT_COMPONENT(Button, "Button");
CHARGELOT_COMPONENT(Canvas, "Canvas");
CHARGELOT_COMPONENT(CanvasGroup, "CanvasGroup");
CHARGELOT_COMPONENT(CanvasScaler, "CanvasScaler");
CHARGELOT_COMPONENT(Image, "Image");
// Transform has no line here. DataReader resolves a reference to it through object->transform(),
// and that case tests for exactly Transform, so a reference to a RectTransform takes the ordinary
// GetComponent path.
CHARGELOT_COMPONENT(RectTransform, "RectTransform");
CHARGELOT_COMPONENT(SafeArea, "SafeArea");
CHARGELOT_COMPONENT(Text, "Text");

}  // namespace engine
