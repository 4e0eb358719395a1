/*
 * Builds a stage map and runs it in one of two modes fixed at construction. load adds a checkpoint
 * per stage and the progress bar to the layout; refresh then sets checkpoint states, texts and
 * character images from what MapGame reports, so it has to follow load. In choose mode the pointer
 * handlers turn the number in an action into a stage, to name it or to close the map and start the
 * game there. In the other mode they pass on the done action alone. update copies the load
 * progress to the bar in both modes.
 */
#include "game/flow/menus/MapScreen.h"

#include "engine/core/Group.h"
#include "engine/ui/Button.h"
#include "engine/ui/MeterBar.h"
#include "engine/ui/TextLabel.h"
#include "game/flow/StageList.h"
#include "game/flow/menus/CheckpointButton.h"

#include <cerrno>
#include <cstdlib>

namespace {

// The map's characters: the name of their fish change and the key of their
// layout children.
const struct {
    const char* name;
    const char* key;
} characters[] = {
    { "Sephi", "angel" },
    { "Talba", "lion" },
    { "Mirk", "angler" },
    { "JD", "jd" },
    { "Gundo", "orca" },
};

const char* const chooseText = "Choose a stage...";

// Hidden, disabled and out of the mouse's reach.
void retire(SceneObject* object)
{
    // A child the layout lacks comes in as null, so callers pass the result of find straight in.
    if (!object)
        return;
    object->setVisible(false);
    object->clearOwnFlags(SceneObject::TakesMouse);
    object->setEnabled(false);
}

// The number at the front of the text, as "%d" reads it, or 0 when there is
// none or it does not fit an int.
int leadingNumber(const std::string& text)
{
    const char* begin = text.c_str();
    char* end = nullptr;
    // strtol reports overflow through errno and does not clear it on success, so it is reset
    // first. The upper bound below matters where long is wider than int; a negative number also
    // gives 0.
    errno = 0;
    const long n = std::strtol(begin, &end, 10);
    if (end == begin || errno == ERANGE || n < 0 || n > 0x7fffffffL)
        return 0;
    return static_cast<int>(n);
}

// The text from position at of the action, at most count characters.
std::string after(const std::string& action, std::size_t at, std::size_t count)
{
    // The length test keeps substr from throwing on an action shorter than the start position.
    return action.size() > at ? action.substr(at, count) : std::string();
}

} // namespace

MapScreen::MapScreen(MapGame& game, bool chooseMode)
    : m_game(&game)
    , m_chooseMode(chooseMode)
{
}

MapScreen::~MapScreen() = default;

bool MapScreen::load(const std::string& path)
{
    // The layout comes first because "loadBarGroup" is looked up in it below. Its result is
    // returned, but the checkpoints and the bar are made even when it fails.
    const bool loaded = ScreenLayout::load(path);
    setOwnFlags(NeedsUpdate);
    // Entry i of m_checkpoints stands for stage i; the functions that set the states compare these
    // positions with 0-based stage numbers.
    for (int i = 0; i < m_game->stageCount(); ++i) {
        engine::RefPtr<CheckpointButton> checkpoint = new CheckpointButton;
        addChild(checkpoint.get());
        checkpoint->init(this, m_game->stageAt(i));
        m_checkpoints.push_back(checkpoint);
    }
    m_bar = new MeterBar;
    // Mended: load bar without its group
    // The bar is made all the same, so that update has one to fill.
    if (Group* group = find<Group>("loadBarGroup"))
        group->addChild(m_bar.get());
    m_bar->setColor(0.0f, 0.427f, 0.27f);
    m_bar->setPosition(233.0f, 441.0f);
    m_bar->setRect(Rect(0.0f, 0.0f, 175.0f, 15.0f));
    m_bar->setFraction(0.0f);
    return loaded;
}

void MapScreen::update(UpdateContext& context)
{
    // There is no bar until load has run.
    if (m_bar)
        m_bar->setFraction(m_game->stageLoadProgress());
    ScreenLayout::update(context);
}

void MapScreen::refresh()
{
    if (m_chooseMode) {
        showChooseCheckpoints();
        showChooseTexts();
    } else {
        showNextUpCheckpoints();
        showNextUpTexts();
    }
    for (const auto& character : characters)
        setupCharacterButton(character.name, character.key);
}

void MapScreen::setupCharacterButton(const std::string& name, const std::string& key)
{
    const FishChange* change = m_game->findFishChange(name);
    // A name without a fish change counts as not met and gets the dark image.
    const bool met = change && m_game->bestStage() >= change->firstStage;
    showChild(key + "NormalImg", met);
    showChild(key + "DarkImg", !met);
    retire(find<Button>(key + "Button"));
}

void MapScreen::showChooseCheckpoints()
{
    const int best = m_game->bestStage();
    // With a best stage of 2, checkpoints 0, 1 and 2 are on. The comparison is signed, so a best
    // stage of -1 would leave them all off.
    for (std::size_t i = 0; i < m_checkpoints.size(); ++i)
        m_checkpoints[i]->setState(int(i) <= best ? CheckpointButton::On : CheckpointButton::Off);
}

void MapScreen::showNextUpCheckpoints()
{
    const int coming = m_game->stageIndex();
    for (std::size_t i = 0; i < m_checkpoints.size(); ++i) {
        const int at = int(i);
        // With stage index 2 coming, 0 and 1 are checked, 2 is current and 3 onwards are off.
        m_checkpoints[i]->setState(at < coming ? CheckpointButton::Checked
                : at == coming                 ? CheckpointButton::Current
                                               : CheckpointButton::Off);
    }
}

void MapScreen::showChooseTexts()
{
    setText("nextStageText", " ");
    setText("stageLabel", " ");
    setText("loadingText", chooseText);
    showChild("chooseHeader", true);
    retire(find<Button>("doneBtn"));
}

void MapScreen::showNextUpTexts()
{
    const int coming = m_game->stageIndex();
    // An index outside the stage list leaves the earlier text in place.
    if (coming >= 0 && coming < m_game->stageCount()) {
        const StageInfo& stage = m_game->stageAt(coming);
        setText("nextStageText", "Next up:\\nStage " + std::to_string(stage.index) + ": " + stage.name);
    }
    setText("stageLabel", " ");
    showChild("chooseHeader", false);
    showChild("backBtnGrp", false);
    if (Button* back = find<Button>("backBtn"))
        back->clearOwnFlags(TakesMouse);
}

void MapScreen::showLoading(bool loaded)
{
    showChild("loadingTextGroup", !loaded);
    if (SceneObject* done = findChild("doneBtnGroup")) {
        done->setVisible(loaded);
        done->setEnabled(loaded);
    }
}

int MapScreen::checkpointNumber(const std::string& digits) const
{
    // Mended: map actions range-checked
    // A number outside the stage list names no checkpoint.
    const int n = leadingNumber(digits);
    return n >= 1 && n <= m_game->stageCount() ? n : 0;
}

void MapScreen::buttonOver(std::string action)
{
    if (!m_chooseMode || action == "abortNewGame")
        return;
    // The number follows the six characters of "mapBtn": "mapBtn12" gives "12", which is stage
    // index 11.
    const std::string number = after(action, 6, 20);
    const int n = checkpointNumber(number);
    if (n == 0)
        return;
    setText("loadingText", "Stage " + number);
    setText("stageLabel", m_game->stageAt(n - 1).name);
}

void MapScreen::buttonOut(std::string)
{
    if (!m_chooseMode)
        return;
    setText("loadingText", chooseText);
    setText("stageLabel", " ");
}

void MapScreen::buttonClicked(std::string action)
{
    if (!m_chooseMode) {
        if (action == "mapDone")
            ScreenLayout::buttonClicked(action);
        return;
    }
    if (action == "abortNewGame") {
        m_game->hidePopup(this, 0.1f);
        return;
    }
    const int n = checkpointNumber(after(action, 6, 4));
    if (n == 0)
        return;
    // An action that names no stage has returned by now, leaving the chooser open.
    m_game->hidePopup(this, 0.1f);
    m_game->startGame(n - 1);
}

void MapScreen::setText(const char* name, const std::string& text)
{
    // Mended: map and menu children checked
    // A child missing or of another kind is skipped.
    if (TextLabel* label = find<TextLabel>(name))
        label->setText(text);
}

std::vector<ScreenWaiting<MapScreen>> MapScreen::choosing()
{
    return { [](MapScreen& map) { map.refresh(); } };
}

std::vector<ScreenWaiting<MapScreen>> MapScreen::loaded()
{
    return { [](MapScreen& map) {
        // Checkpoints and texts are brought up to date before the done button replaces the loading
        // text.
        map.refresh();
        map.showLoading(true);
    } };
}
