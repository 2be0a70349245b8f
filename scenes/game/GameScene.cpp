// The game scene: HUD, board, end panels, tutorial hand and mask, and the rating panel on a 1080 × 1920 canvas.
#include "scenes/game/GameScene.h"

#include <string>

#include "board/ComboScript.h"
#include "board/CreateStar.h"
#include "board/EvaluationScript.h"
#include "cashout/EvaluationPanelLink.h"
#include "board/FireWorks.h"
#include "board/NoviceScript.h"
#include "board/PanelButtons.h"
#include "board/RewardScrppt.h"
#include "board/ShowEffects.h"
#include "board/assist/BoardPointer.h"
#include "board/assist/GroupHover.h"
#include "engine/render/DrawLayer.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/BackKeyHandler.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Outline.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "ads/BannerView.h"
#include "scenes/cashout/CashOutLayer.h"
#include "scenes/common/RunServices.h"
#include "scenes/common/Palette.h"
#include "scenes/common/Widgets.h"
#include "scenes/engagement/FeaturePanels.h"
#include "scenes/engagement/EngagementPanels.h"
#include "services/localization/LanguageMgr.h"
#include "services/localization/LanguageTool.h"
#include "scenes/game/GameTemplates.h"
#include "scenes/game/HudPanels.h"

namespace scenes {

namespace {

// The tutorial hand's parent sits this far above the canvas centre, so the hand's places point at the guided tiles.
constexpr engine::Vec3 kGuideOrigin{0, 180, 0};
// The board's bottom-left tile centre once it has slid in, from the canvas centre; it enters from above.
constexpr engine::Vec3 kBoardHome{-472.5f, -560, 0};
// The x equals that of kBoardHome, so the slide is purely vertical, 1810 units down. The tray's
// lower edge starts at 1250 + 472.5 - 545 = 1177.5, above the canvas top at 960, so the whole
// board is out of sight at first.
constexpr engine::Vec3 kBoardStart{-472.5f, 1250, 0};

using Handler = void (PanelButtons::*)();

// Turns a PanelButtons method into the callback a button takes. The Handler type admits only
// methods without arguments or result.
std::function<void()> onHud(PanelButtons& hud, Handler handler) { return engine::callOn(hud, handler); }

// Gives the buttons of both end panels one size and routes them to the HUD. It returns the button
// so that a caller can also bind it to the back key.
engine::Button& addEndButton(engine::SceneObject& panel, PanelButtons& hud, const char* name, const char* sprite,
                             const char* caption, engine::Vec3 at, Handler handler) {
    return addButton(panel, name, sprite, caption, {360, 130}, at, onHud(hud, handler));
}

// Builds the upper HUD and the restart button, and hands each changing part to its user: level,
// target, score and slider to the board, the diamond count and icon to the HUD.
void buildHud(engine::SceneObject& canvas, CreateStar& board, PanelButtons& hud) {
    addCaption(canvas, "LevelCaption", "Level", 40, {240, 50}, {-390, 870, 0});
    board.LevelText = &addLabel(canvas, "LevelText", "1", 64, {240, 80}, {-390, 805, 0});
    board.scoring.ScoreText = &addLabel(canvas, "ScoreText", "0", 84, {420, 100}, {0, 830, 0});
    // This is the object that carries ScoreText, not a separate marker, so moving or scaling it
    // moves the score label too.
    board.scoring.TextTargetTra = &board.scoring.ScoreText->object();
    board.TargetText = &addLabel(canvas, "TargetText", "Target  0", 44, {600, 60}, {0, 745, 0}, {1, 0.95f, 0.7f, 1});

    engine::Image& pill = addImage(canvas, "DiamondPill", "Sprites/Hud_Pill", {300, 84}, {380, 840, 0});
    pill.setCatchesTaps(false);
    engine::Image& diamond = addImage(pill.object(), "Diamond", "Sprites/Diamond", {70, 70}, {-100, 0, 0});
    diamond.setCatchesTaps(false);
    hud.gifts.DiamondImage = &diamond.object();
    hud.wallet.DiamondCountText = &addLabel(pill.object(), "DiamondCountText", "0", 46, {180, 70}, {30, 0, 0});

    engine::Image& track = addImage(canvas, "ScoreSlider", "Sprites/ScoreBar_Bg", {820, 56}, {0, 660, 0});
    track.setCatchesTaps(false);
    auto& slider = track.object().addComponent<engine::Slider>();
    // The fill is a child of the track and the glow a child of the fill, so hiding or moving the
    // fill takes the glow along. At x -375 the glow sits 25 inside the left end of the 800 wide
    // fill.
    engine::Image& fill = addImage(track.object(), "Fill", "Sprites/ScoreBar_Fill", {800, 40});
    fill.setCatchesTaps(false);
    fill.object().addComponent<ShowEffects>();
    addImage(fill.object(), "Glow", "Sprites/Spark", {70, 70}, {-375, 0, 0}).setCatchesTaps(false);
    slider.setFillImage(&fill);
    slider.setMaxValue(1e9f);  // bounds come from the stored score and target on scene start
    board.scoring.ScoreSlider = &slider;

    // Between the score bar and the wallet bar, touching neither.
    engine::Text& stamp = addCaption(canvas, "VictoryPanelText", "Target reached!", 60, {700, 70}, {0, 595, 0}, {1, 0.85f, 0.2f, 1});
    stamp.setBold(true);
    // The stamp is hidden twice, by zero scale and by being inactive. Activating it alone shows
    // nothing; its scale must grow as well. At 70 high around y 595 it reaches up to 630, just
    // under the score bar's lower edge at 632.
    stamp.object().setLocalScale({0, 0, 0});
    stamp.object().setActive(false);  // shown when the target is reached
    board.scoring.VictoryPanelText = &stamp.object();

    // A tap goes to the HUD's ResetSceneButton, while the board keeps a pointer to the same
    // button.
    board.ReStart_btn = &addButton(canvas, "ReStart_btn", "Sprites/Button_Round_Orange", "", {130, 130}, {-420, -840, 0},
                                   onHud(hud, &PanelButtons::ResetSceneButton));
    addImage(board.ReStart_btn->object(), "Icon", "Sprites/Icon_Restart", {90, 90}).setCatchesTaps(false);
}

// What a desktop player points with: the group under the mouse with its points, and the keyboard cursor.
void buildBoardAssists(engine::SceneObject& canvas, CreateStar& board, PanelButtons& hud) {
    // The hover helper and the cursor are children of the board, so they share its place in the
    // drawing order and stay above whatever the board is raised over.
    engine::SceneObject& assists = board.object().createChild("GroupHover");
    auto& hover = assists.addComponent<GroupHover>();
    hover.Board = &board;
    hover.Outline = groupOutlineTemplate();
    engine::Text& points = addLabel(assists, "Points", "", 60, {300, 80}, {}, {1, 0.95f, 0.5f, 1});
    points.setBold(true);
    points.object().addComponent<engine::Outline>().setColor({0.2f, 0.1f, 0.3f, 0.9f});
    points.object().setActive(false);
    hover.Points = &points;

    // The component sits on the canvas but its cursor hangs under the board. The cursor starts
    // inactive, so nothing is marked until it is switched on.
    auto& keys = canvas.addComponent<KeyboardPlay>();
    keys.Board = &board;
    engine::Image& cursor = addImage(board.object(), "KeyCursor", "Sprites/Select_Box", {150, 150});
    cursor.setCatchesTaps(false);
    cursor.object().setActive(false);
    keys.Cursor = &cursor.object();
    // The booster buttons are copied over by index, so Btn_Group must be filled before this runs
    // and have at least as many entries as Boosters. That is why the booster bar comes earlier in
    // buildGameScene.
    for (size_t i = 0; i < keys.Boosters.size(); ++i) keys.Boosters[i] = hud.boosters.Btn_Group[i];
}

// Creates the tile group, its resting place and the templates that the board makes pieces from. No
// tiles are placed here.
void buildBoard(engine::SceneObject& canvas, CreateStar& board) {
    engine::SceneObject& home = canvas.createChild("StarGroupTarget");
    home.setLocalPosition(kBoardHome);
    board.StarGroupTarget = &home;

    engine::SceneObject& group = board.object().createChild("StarGroup");
    // The group is a child of the board, but its start is measured from the canvas centre. Setting
    // the world position keeps that true whatever the board object's own offset is.
    group.setWorldPosition(canvas.worldPosition() + kBoardStart);
    // The group's origin is the centre of the bottom-left tile, so the tray is shifted by 472.5
    // both ways to surround the tiles. At kBoardHome its centre lands at x 0 and y -87.5, level
    // with the middle of the screen across.
    addImage(group, "BoardTray", "Sprites/Board_Bg", {1090, 1090}, {472.5f, 472.5f, 0}).setCatchesTaps(false);
    board.tiles.StarGroup = &group;
    // This parent and the next are created after StarGroup, so what is put into them is drawn over
    // the tiles and the tray. They are also outside the group and don't follow its slide.
    board.tiles.busrt_starGroup = &board.object().createChild("busrt_starGroup");
    board.scoring.ScoreUpFa = &board.object().createChild("ScoreUpFa");
    for (int color = 0; color < board::kColorCount; ++color)
        board.tiles.AllColorStars[static_cast<size_t>(color)] = tileTemplate(color);
    board.pops.burst = popBurstTemplate();
    board.scoring.ScoreUp = scoreLabelTemplate();
    board.boosters.martelo = hammerTemplate();
    board.Reward = {rewardMarkerTemplate("PP", "Sprites/Marker_PP"), rewardMarkerTemplate("Bonus", "Sprites/Marker_Bonus")};
}

// Shown when no moves are left. The buttons stand at x -200 and 200, which leaves 40 between two
// of 360. Home is the one bound to the back key, so going back leaves the level instead of
// restarting it.
void buildLossPanel(engine::SceneObject& canvas, CreateStar& board, PanelButtons& hud) {
    engine::SceneObject& panel = addScreenCover(canvas, "Loss_Panel", kPanelDim, true);
    engine::SceneObject& box = addImage(panel, "Pause", "Sprites/Panel_Medium", {916, 816}).object();
    addCaption(box, "Title", "No more moves!", 72, {800, 100}, {0, 280, 0}, kInk);
    addEndButton(box, hud, "NextSceneButton", "Sprites/Button_Green", "Next (video)", {-200, 90, 0}, &PanelButtons::NextSceneButton);
    addEndButton(box, hud, "Scence1AD_btn", "Sprites/Button_Blue", "Skip (video)", {200, 90, 0}, &PanelButtons::Scence1AD_btn);
    addEndButton(box, hud, "ResetSceneButton", "Sprites/Button_Orange", "Restart", {-200, -80, 0}, &PanelButtons::ResetSceneButton);
    closeWithBack(panel, &addEndButton(box, hud, "ReturnMain_btn", "Sprites/Button_Grey", "Home", {200, -80, 0},
                                       &PanelButtons::ReturnMain_btn));
    addEndButton(box, hud, "Exit_btn", "Sprites/Button_Grey", "Quit", {0, -250, 0}, &PanelButtons::Exit_btn);
    panel.setActive(false);
    board.levelEnd.Loss_Panel = &panel;
}

// Layers the win screen: the dimmed cover, then the fireworks, then the box. The fireworks' parent
// is created before the box so that the sparks stay behind the buttons.
void buildVictoryPanel(engine::SceneObject& canvas, CreateStar& board, PanelButtons& hud) {
    engine::SceneObject& panel = addScreenCover(canvas, "VictoryPanel", kPanelDim, true);
    engine::SceneObject& sky = panel.createChild("FireWorks");
    auto& fireworks = sky.addComponent<FireWorks>();
    for (int color = 0; color < 5; ++color) fireworks.FireWork[static_cast<size_t>(color)] = fireworkTemplate(color);

    engine::SceneObject& box = addImage(panel, "Pause", "Sprites/Panel_Medium", {916, 816}).object();
    // The box starts at zero scale, so activating the panel shows only the cover and the fireworks
    // until the box is scaled up. Everything inside, buttons included, grows with it.
    box.setLocalScale({0, 0, 0});
    addCaption(box, "Title", "Level Complete!", 72, {800, 100}, {0, 280, 0}, kInk);
    addImage(box, "Diamond", "Sprites/Diamond", {96, 96}, {-90, 150, 0}).setCatchesTaps(false);
    addLabel(box, "DiamondCount", "+0", 64, {200, 90}, {50, 150, 0}, kInk);
    addEndButton(box, hud, "NextSceneButton", "Sprites/Button_Green", "Next", {0, 10, 0}, &PanelButtons::NextSceneButton);
    addEndButton(box, hud, "ResetSceneButton", "Sprites/Button_Orange", "Restart", {-200, -150, 0}, &PanelButtons::ResetSceneButton);
    closeWithBack(panel, &addEndButton(box, hud, "ReturnMain_btn", "Sprites/Button_Grey", "Home", {200, -150, 0},
                                       &PanelButtons::ReturnMain_btn));
    addEndButton(box, hud, "Exit_btn", "Sprites/Button_Grey", "Quit", {0, -300, 0}, &PanelButtons::Exit_btn);
    // The box is 816 high, so its lower edge is at -408 and the slider's -480 puts it below the
    // frame. As a child of the box it still scales with it.
    buildBtcSlider(box, -480);
    panel.setActive(false);
    board.levelEnd.VictoryPanel = &panel;
}

// Builds the five-star question. The stars and the confirm button get empty handlers, so their
// taps are left to EvaluationScript; only the close button acts by itself.
void buildRatingPanel(engine::SceneObject& canvas) {
    engine::SceneObject& panel = addScreenCover(canvas, "EvaluationPanel", kPanelDim, true);
    auto& rating = panel.addComponent<EvaluationScript>();
    engine::SceneObject& box = addImage(panel, "Box", "Sprites/Panel_Small", {776, 496}).object();
    addCaption(box, "Title", "Do you like this game?", 56, {700, 80}, {0, 160, 0}, kInk);
    engine::SceneObject& stars = box.createChild("Evaluation_Starts");
    // Stars stand 130 apart: i = 0 gives Star1 at x -260, i = 2 gives Star3 at 0 and i = 4 gives
    // Star5 at 260. Each has a lit picture of equal size on top, hidden at first, so lighting a
    // star means activating its "Lit" child.
    for (int i = 0; i < 5; ++i) {
        engine::Button& star = addButton(stars, "Star" + std::to_string(i + 1), "Sprites/Star_Empty", "", {110, 110},
                                         {static_cast<float>(-260 + 130 * i), 20, 0}, {});
        engine::Image& lit = addImage(star.object(), "Lit", "Sprites/Star", {110, 110});
        lit.setCatchesTaps(false);
        lit.object().setActive(false);
    }
    // Only the parent is handed over, so the order of its children is the rating order. An extra
    // child here would count as a star to code that walks them.
    rating.Evaluation_Starts = &stars;
    rating.Confirm_btn = &addButton(box, "Confirm_btn", "Sprites/Button_Green", "Rate us", {300, 110}, {0, -150, 0}, {});
    rating.Confirm_btn->object().setActive(false);
    rating.Close_btn = &addButton(box, "Close_btn", "Sprites/Icon_Close", "", {90, 90}, {340, 200, 0},
                                  [panelRef = engine::Ref<engine::SceneObject>(&panel)] {
                                      if (panelRef) panelRef->setActive(false);
                                  });
    closeWithBack(panel, rating.Close_btn.get());
    panel.setActive(false);
    // The link sits on the canvas, which stays active, and not on the panel, which has just been
    // hidden.
    canvas.addComponent<Voltrel::CashOut::EvaluationPanelLink>().Panel = &panel;
}

}  // namespace

// Assembles the scene from back to front: later children of the canvas are drawn over earlier
// ones, so moving a call changes what covers what. The components that the builders fill, such as
// the board, the HUD and the tutorial, are created first because the builders take references to
// them.
void buildGameScene(engine::SceneObject& root) {
    addRunServices(root);
    engine::SceneObject& canvas = root.createChild("Canvas");
    canvas.stretchToParent();
    canvas.addComponent<Voltrel::Ad::BannerView>();
    canvas.addComponent<engine::Image>("Sprites/Background_Game").setCatchesTaps(false);
    canvas.addComponent<ToolUtil::LanguageTool>();  // first, so the first language is set before the rest wakes
    auto& novice = canvas.addComponent<NoviceScript>();
    auto& hud = canvas.addComponent<PanelButtons>();

    engine::SceneObject& boardObject = canvas.createChild("Board");
    auto& board = boardObject.addComponent<CreateStar>();
    auto& rewards = boardObject.addComponent<RewardScrppt>();
    buildBoard(canvas, board);
    buildHud(canvas, board, hud);
    // The pause button is kept because the back key handler at the end of this function taps it.
    engine::Button& pauseButton = buildHudButtons(canvas, hud);
    buildBoosterBar(canvas, hud, novice);
    buildBlackPanel(canvas, hud);
    boardObject.setAsLastSibling();  // tiles stay tappable above the dimming of a booster's choice
    buildBoardAssists(canvas, board, hud);

    // Created after the board was moved to the end of the canvas, so the praise words appear over
    // the tiles.
    engine::SceneObject& combo = canvas.createChild("ComboScript");
    combo.setLocalPosition({0, 100, 0});
    auto& praise = combo.addComponent<ComboScript>();
    for (int word = 0; word < 4; ++word) praise.ComboGroup[static_cast<size_t>(word)] = praiseTemplate(word);

    // Leaves through the same handler as the Home buttons of the end panels. The tutorial gets a
    // pointer to this button as well.
    engine::Button& back = addButton(canvas, "Back_btn", "Sprites/Button_Round_Blue", "", {130, 130}, {420, -840, 0},
                                     onHud(hud, &PanelButtons::ReturnMain_btn));
    addImage(back.object(), "Icon", "Sprites/Icon_Back", {90, 90}).setCatchesTaps(false);
    novice.Back_btn = &back;

    // The mask comes before the guide, so the hand points from above the dimming and is not
    // darkened by it.
    engine::SceneObject& mask = addScreenCover(canvas, "Mask", {0, 0, 0, 0.45f}, false);
    mask.setActive(false);
    novice.Mask = &mask;
    engine::SceneObject& guide = canvas.createChild("Guide");
    guide.setLocalPosition(kGuideOrigin);
    // The place is written from the canvas centre and turned into a place under the guide: {-330,
    // -470} minus {0, 180} gives {-330, -650}. Changing kGuideOrigin therefore leaves the hand
    // where it starts.
    engine::Image& hand = addImage(guide, "Handle", "Sprites/Hand", {130, 160}, engine::Vec3{-330, -470, 0} - kGuideOrigin);
    hand.setCatchesTaps(false);
    hand.object().setActive(false);
    // The board and the tutorial share this one hand, so when one hides or moves it, the other
    // sees the change.
    board.Handle = &hand.object();
    novice.Handle = &hand.object();

    engine::SceneObject& blocker = addScreenCover(canvas, "MaskPanel1", {0, 0, 0, 0.2f}, true);
    blocker.setActive(false);
    board.levelEnd.MaskPanel1 = &blocker;
    // The feature buttons come after the blocker and before the panels, so they are drawn over
    // MaskPanel1 but covered by the loss, victory and later panels.
    buildFeatureButtons(canvas);
    buildLossPanel(canvas, board, hud);
    buildVictoryPanel(canvas, board, hud);
    buildBuyPanel(canvas, hud);
    buildPausePanel(canvas, hud);
    buildGiftPanels(canvas, hud, rewards);
    // An empty object that only marks a place, 520 above the centre, for the rewards to use.
    engine::SceneObject& wallet = canvas.createChild("TheWallet");
    wallet.setLocalPosition({0, 520, 0});
    rewards.TheWallet = &wallet;
    // The order is fixed: entry 0 is the PP coin with the first card's image, entry 1 the diamond
    // with the second card's.
    rewards.Rewards = {coinTemplate("PP", ToolUtil::LanguageMgr::GetImg("P1/Coin")),
                       coinTemplate("Diamond", ToolUtil::LanguageMgr::GetImg("P2/Coin"))};
    buildRatingPanel(canvas);
    buildDailyTaskBoard(canvas);
    // With nothing open, the back key acts as a tap on pause. The button must still exist and be
    // visible along with its parents; otherwise the key does nothing here.
    canvas.addComponent<engine::BackKeyHandler>().NothingOpen().add([pause = engine::Ref<engine::Button>(&pauseButton)] {
        if (pause && pause->object().activeInHierarchy()) pause->onTap();
    });
    // Reward effects fly above everything else.
    hud.gifts.GiftMoneyFather = &canvas.createChild("GiftMoneyFather");
    // The separate draw layer lifts these effects regardless of sibling order, which alone would
    // not place them over objects outside the canvas.
    hud.gifts.GiftMoneyFather->addComponent<engine::DrawLayer>(engine::DrawLayer::kEffects);
    // The cash-out layer is built from the root, not the canvas, and last, when the scene beneath
    // it is complete.
    buildCashOutLayer(root);
}

}  // namespace scenes
