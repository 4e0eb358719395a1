/*
 * Turns the attributes of fish XML elements into setter calls on one borrowed FishType. The parser
 * calls startElement for an opening tag; it picks the branch by element name, handing the longer
 * elements to readFish and readReaction. Nothing is kept between calls, so elements may come in
 * any order and a later one overwrites what an earlier one set. The FishType must outlive the
 * reader, which holds only a reference.
 */
#include "game/fish/FishTypeReader.h"

#include "game/fish/FileNumbers.h"
#include "game/fish/FishType.h"

namespace {

// The match is exact and case-sensitive: "run" gives run, while "Run" or an unknown word falls
// through to none.
ReactionKind reactionKind(const std::string& text)
{
    if (text == "run")
        return ReactionKind::run;
    if (text == "avoid")
        return ReactionKind::avoid;
    if (text == "chase")
        return ReactionKind::chase;
    if (text == "special")
        return ReactionKind::special;
    return ReactionKind::none;
}

} // namespace

void FishTypeReader::startElement(const std::string& name, const XmlAttributes& a)
{
    if (name == "fish") {
        readFish(a);
    } else if (name == "sound") {
        // Only the sound whose class is "eaten" reaches the template; other sound classes are
        // passed over without a message.
        if (getString(a, "class", "none") == "eaten")
            m_target.setEatenSound(getString(a, "name", "NO SOUND"), readFloat(a, "pitch", 1.0f));
    } else if (name == "menuImage") {
        m_target.setMenuImage(getString(a, "onImage", "NO IMAGE"));
    } else if (name == "react") {
        readReaction(a);
    } else if (name == "hypnoFx") {
        const Vec2 loc = readPoint(a, "eyeLoc", Vec2(0.0f, 0.0f));
        m_target.setHypnoFx(
            HypnoFx { readFloat(a, "eyeScale", 1.0f), getString(a, "eyeImg", ""), loc.toFloat2() });
    }
}

// Apart from the collision rectangle, the setters run whether or not their attribute is present,
// so a second fish element puts attributes it leaves out back to their defaults.
void FishTypeReader::readFish(const XmlAttributes& a)
{
    m_target.setName(getString(a, "class", "No Class"));
    m_target.setSpeedRanges(readRange(a, "maxSpeedX", Vec2(40.0f, 80.0f)),
        readRange(a, "maxSpeedY", Vec2(40.0f, 80.0f)), readRange(a, "minSpeedX", Vec2(0.0f, 0.0f)),
        readRange(a, "minSpeedY", Vec2(0.0f, 0.0f)), readFloat(a, "accelRate", 400.0f),
        readFloat(a, "dragRate", 70.0f));
    m_target.setScaleAndSize(readFloat(a, "scale", 1.0f), readFloat(a, "size", 0.5f));
    m_target.setFoodValue(readFloat(a, "foodValue", 666.0f));
    m_target.setSight(readFloat(a, "sightDist", 80.0f), readFloat(a, "sightAngle", 30.0f));
    m_target.setAnimPath(getString(a, "animPath", "BAD PATH"));
    m_target.setWanderFreqs(readRange(a, "wanderMoveChangeFreq", Vec2(2.0f, 6.0f)),
        readRange(a, "wanderStateChangeFreq", Vec2(5.0f, 10.0f)));
    m_target.setRunFreqs(readRange(a, "runMoveChangeFreq", Vec2(0.5f, 3.0f)),
        readRange(a, "runStateChangeFreq", Vec2(1.0f, 5.0f)));
    m_target.setChaseFreqs(readRange(a, "chaseMoveChangeFreq", Vec2(0.05f, 0.5f)),
        readRange(a, "chaseStateChangeFreq", Vec2(5.0f, 15.0f)));
    m_target.setSightCheckFreq(readFloat(a, "sightCheckFreq", 0.1f));
    // The default stands twice, as text for a missing attribute and as the Rect handed to
    // readRect; change both together.
    m_target.setHotSpot(
        readRect(getString(a, "hotSpot", "-24,-24,24,24"), Rect(-24.0f, -24.0f, 24.0f, 24.0f)));
    m_target.setTailSpot(
        readRect(getString(a, "tailSpot", "-14,-14,0,14"), Rect(-14.0f, -14.0f, 0.0f, 14.0f)));
    // Unlike the two spots above, this rectangle has no default of its own: with empty text the
    // setter is not called and the template keeps what it had.
    const std::string collision = getString(a, "collision", "");
    if (!collision.empty())
        m_target.setCollisionRect(readRect(collision, Rect(0.0f, 0.0f, 0.0f, 0.0f)));
    m_target.setSpawnType(getString(a, "spawnType", "offscreenLR"));
    m_target.setLayer(getString(a, "layer", "fg"));
    const Vec3 hsv = readHsvOffset(getString(a, "hsvOffset", "0,0,0"));
    m_target.setHsvOffset(hsv.x, hsv.y, hsv.z);
    m_target.setSchoolParams(readRange(a, "schoolSize", Vec2(1.0f, 1.0f)), readFloat(a, "schoolDist", 20.0f),
        readFloat(a, "schoolNeighborDist", 80.0f), readFloat(a, "schoolSepMult", 1.4f),
        readFloat(a, "schoolAlignMult", 0.95f), readFloat(a, "schoolCohesionDiv", 5.0f),
        readFloat(a, "schoolTargetMult", 0.5f), readFloat(a, "schoolChaseMult", 1.0f),
        readFloat(a, "schoolRunMult", 2.5f));
}

void FishTypeReader::readReaction(const XmlAttributes& a)
{
    // An unknown reaction word still stores an entry for the class, with kind none.
    m_target.setReaction(getString(a, "class", "NO CLASS"),
        Reaction { reactionKind(getString(a, "reaction", "none")), readFloat(a, "reactFreq", 1.0f) });
}
