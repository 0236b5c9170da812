/*
 * Keeps the object types' factories in one registry for the whole program. Instance builds it on
 * first use, and the constructor then registers the built-in factories in a fixed order.
 * RegisterFactory appends factories and owns them. GetFactory and UnregisterFactory scan from the
 * front and compare type names exactly, so the earliest match wins. IsTObjectTypeName checks only
 * the shape of a name; it never consults the factories.
 */
#include "engine/tobjects/TObjectRegistry.h"

#include "engine/controls/TButton.h"
#include "engine/controls/TCheckBox.h"
#include "engine/controls/TCursor.h"
#include "engine/controls/TEdit.h"
#include "engine/controls/TScrollPanel.h"
#include "engine/controls/TSlider.h"
#include "engine/particles/TParticleEmitter.h"
#include "engine/runtime/CharConv.h"
#include "engine/tobjects/TFlyingText.h"
#include "engine/tobjects/TImage.h"
#include "engine/tobjects/TMessage.h"
#include "engine/tobjects/TMusic.h"
#include "engine/tobjects/TObjectFactory.h"
#include "engine/tobjects/TPackedImage.h"
#include "engine/tobjects/TPanel.h"
#include "engine/tobjects/TSound.h"
#include "engine/tobjects/TSpriteAni.h"
#include "engine/tobjects/TText.h"
#include "engine/tobjects/TTiledImage.h"
#include "engine/tobjects/TVideo.h"

#include <algorithm>

namespace zyn {

TObjectRegistry & TObjectRegistry::Instance()
{
    // A function-local static, so every call goes through this one factory. As a friend, it can
    // reach the registry's private constructor and destructor.
    static FrameworkSingletonFactory s_Factory;
    return s_Factory.Obtain<TObjectRegistry>();
}

// The built-in types, in the order that decides which factory a name finds first.
TObjectRegistry::TObjectRegistry()
{
    RegisterFactory(new impl::TPanelFactory);
    RegisterFactory(new impl::TScrollPanelFactory);
    RegisterFactory(new impl::TImageFactory);
    RegisterFactory(new impl::TPackedImageFactory);
    RegisterFactory(new impl::TTiledImageFactory);
    RegisterFactory(new impl::TSpriteAniFactory);
    RegisterFactory(new impl::TParticleEmitterFactory);
    RegisterFactory(new impl::TTextFactory);
    RegisterFactory(new impl::TFlyingTextFactory);
    RegisterFactory(new impl::TMessageFactory);
    RegisterFactory(new impl::TCursorFactory);
    RegisterFactory(new impl::TButtonFactory);
    RegisterFactory(new impl::TCheckBoxFactory);
    RegisterFactory(new impl::TSliderFactory);
    RegisterFactory(new impl::TEditFactory);
    RegisterFactory(new impl::TSoundFactory);
    RegisterFactory(new impl::TMusicFactory);
    RegisterFactory(new impl::TVideoFactory);
}

TObjectRegistry::~TObjectRegistry() = default;

void TObjectRegistry::RegisterFactory(TObjectFactory * factory)
{
    if (factory) {
        // A second factory with a taken name is still stored, but GetFactory keeps returning the
        // earlier one.
        m_Factories.emplace_back(factory);
    }
}

void TObjectRegistry::UnregisterFactory(const std::string & typeName)
{
    const auto found = std::find_if(m_Factories.begin(), m_Factories.end(),
                                    [&typeName](const auto & factory) { return factory->GetTypeName() == typeName; });
    if (found != m_Factories.end()) {
        // The unique_ptr frees the factory here, so any pointer that GetFactory returned for it
        // must not be used afterwards.
        m_Factories.erase(found);
    }
}

TObjectFactory * TObjectRegistry::GetFactory(const std::string & typeName) const
{
    for (const auto & factory : m_Factories) {
        if (factory->GetTypeName() == typeName) {
            // The registry keeps ownership; the caller gets a borrowed pointer.
            return factory.get();
        }
    }
    return nullptr;
}

bool TObjectRegistry::IsTObjectTypeName(const std::string & name)
{
    if (name.size() < 2 || name[0] != 'T') {
        return false;
    }
    // Checks one character: "TButton" gives "B", which stays "B" and passes, while "Transparent"
    // gives "r", which becomes "R" and fails; digits and "_" are left unchanged, so they pass.
    const std::string second = name.substr(1, 1);
    return CharConv::ToUpper(second) == second;
}

} // namespace zyn
