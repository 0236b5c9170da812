/*
 * Builds XML fragments of timeline animations for screen tests: key frames tagged with type and
 * frame number, a track that slides and fades a sprite, effect tracks and named Animation
 * elements. EffectTrack's output can be passed as SlideFadeTimeline's extra, and AnimationElement
 * takes its keys as given.
 */
#include "support/ScreenAnimationData.h"

namespace zyn::test {

namespace {

std::string KeyFrame(const std::string & type, float frame, const std::string & value)
{
    // std::to_string writes a float with six decimals, so frame 1 appears as "1.000000".
    return "<KeyFrame><Type>" + type + "</Type><Frame>" + std::to_string(frame) + "</Frame>" + value + "</KeyFrame>";
}

} // namespace

std::string SlideFadeTimeline(const std::string & extra)
{
    // Frames 1 and 2 carry the same position and alpha, so the sprite moves to (100, 0) and fades
    // to 0 between frames 0 and 1, then holds until frame 2.
    return "<TimelineAnimation><FrameCount>2</FrameCount>"
           "<ObjectAnimation><ObjectId>TimelineSpeed</ObjectId>" +
           KeyFrame("speed", 0.0f, "<FrameTime>0.5</FrameTime>") +
           "</ObjectAnimation>"
           "<ObjectAnimation><ObjectId>TimelineSprite</ObjectId>" +
           KeyFrame("position", 0.0f, "<Position>0, 0</Position>") +
           KeyFrame("position", 1.0f, "<Position>100, 0</Position>") +
           KeyFrame("position", 2.0f, "<Position>100, 0</Position>") + KeyFrame("alpha", 0.0f, "<Alpha>1</Alpha>") +
           KeyFrame("alpha", 1.0f, "<Alpha>0</Alpha>") + KeyFrame("alpha", 2.0f, "<Alpha>0</Alpha>") + "</ObjectAnimation>" + extra + "</TimelineAnimation>";
}

std::string EffectTrack(float frame, const std::vector<std::pair<std::string, std::string>> & effects)
{
    // Effects appear in the order given; an empty list gives an empty Effects element.
    std::string list;
    for (const auto & effect : effects) {
        list += "<Effect><EffectType>" + effect.first + "</EffectType><EffectString>" + effect.second +
                "</EffectString></Effect>";
    }
    return "<ObjectAnimation><ObjectId>TimelineEffect</ObjectId>" +
           KeyFrame("effect", frame, "<Effects>" + list + "</Effects>") + "</ObjectAnimation>";
}

std::string AnimationElement(const std::string & name, const std::string & object, const std::string & keys)
{
    return "<Animation><Name>" + name + "</Name><Object>" + object + "</Object>" + keys + "</Animation>";
}

} // namespace zyn::test
