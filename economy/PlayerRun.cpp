// The player's days: sessions that each start the reward module afresh, levels played on recorded boards, the
// engagement features at the intervals the game offers them, and the redeem tiers through their two video phases.
#include "economy/PlayerRun.h"

#include "economy/FeatureTimes.h"
#include "economy/LevelRewards.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <memory>
#include <optional>
#include <tuple>

#include "board/ComboScript.h"
#include "board/model/RewardSchedule.h"
#include "board/progress/LevelWins.h"
#include "cashout/CashOutCurrency.h"
#include "cashout/redeem/CurrencyCountDown.h"
#include "cashout/redeem/CurrencyOrderRequest.h"
#include "cashout/redeem/TierState.h"
#include "cashout/wallet/NewCurrencyTypeView.h"
#include "engagement/dailytask/Dailytask.h"
#include "engagement/phone/Iphone12Panel.h"
#include "engagement/rain/CashOutAwardRainView.h"
#include "engagement/sign/SignView.h"
#include "engagement/wheel/PrizeWheel.h"
#include "engine/prefs/PreferenceStore.h"
#include "reward/rules/QivPopManager.h"
#include "reward/store/QivAchievementManager.h"
#include "reward/store/QivStore.h"

namespace economy {
namespace {

using board::RewardCall;
using board::RewardSchedule;
using QivNS::CanShowResult;
using QivNS::PickCondition;
using Voltrel::CashOut::CashOutCurrency;

constexpr std::int64_t kDay = 24 * 3600;
constexpr std::int64_t kHour = 3600;
constexpr std::int64_t kFirstSessionHour = 8;   // sessions spread over the waking hours
constexpr std::int64_t kWakingHours = 14;
constexpr std::int64_t kInstallEpoch = 1767225600;  // 2026-01-01 00:00 UTC: the first day's server date
constexpr std::uint64_t kRuleStream = 0x9E3779B97F4A7C15ull;
constexpr int kWaitingPanelHours = 24;          // the PayPal waiting panel's period
constexpr std::size_t kFirstBannerRow = 2;      // task rows 2 to 5 count the four banner words in order

const std::string kPayPal(CashOutCurrency::Currency_PayPal);

std::int64_t seconds(std::chrono::hours h) { return std::chrono::duration_cast<std::chrono::seconds>(h).count(); }

enum class Phase { Idle, One, Queue, Redeemed, Retired };

struct TierRun {
    Phase phase = Phase::Idle;
    std::int64_t since = 0;      // phase one's stamp, the queue's start or the completion time
    int videos = 0;              // V(T) in phase one, N in the queue
    double value = 0;            // what the running request asked for
    std::optional<std::int64_t> inReach;  // when the balance last came to the value while idle
};

class Player {
public:
    Player(const World& world, const PlayerProfile& profile, std::uint64_t seed)
        : _world(world), _profile(profile), _random(seed), _ruleRandom(seed ^ kRuleStream), _store(_prefs),
          _runs(world.tiers.size()) {
        _result.tiers.resize(world.tiers.size());
        const std::size_t cells = CashCurrencies().size() * static_cast<std::size_t>(world.days);
        _result.balanceByDay.assign(cells, 0);
        _result.payoutByDay.assign(cells, 0);
        // The page of each tier's currency, found once: pages and tiers are looked at after every level.
        const auto& pages = CashCurrencies();
        for (const FollowedTier& tier : world.tiers)
            _tierPage.push_back(static_cast<std::size_t>(std::find(pages.begin(), pages.end(), tier.currency) -
                                                         pages.begin()));
        // Which features this player uses at all.
        for (bool* uses : {&_signIn, &_online, &_wheel, &_phoneSign, &_chest, &_rain, &_tasks, &_banknote})
            *uses = _random.unit() < profile.featureShare;
    }

    PlayerResult run() {
        for (int day = 0; day < _world.days; ++day) {
            _day = day;
            if (day == 0 || _random.unit() < _profile.retentionOn(day)) playDay();
            recordDay();
        }
        _result.videos = _videos;
        return std::move(_result);
    }

private:
    // --- the day and its sessions

    void playDay() {
        ++_result.activeDays;
        const double mean = _profile.sessionsPerDay;
        int sessions = static_cast<int>(mean);
        if (_random.unit() < mean - sessions) ++sessions;
        sessions = std::max(1, sessions);
        for (int s = 0; s < sessions; ++s)
            session(kInstallEpoch + _day * kDay + kFirstSessionHour * kHour + s * kWakingHours * kHour / sessions);
    }

    void session(std::int64_t start) {
        ++_result.sessions;
        _now = start;
        if (!_firstStart) _firstStart = start;
        // A session is a start of the module: a new keeper counts the start and the server date, and the
        // decision rules start afresh, so their pacing starts over. The rules of the first start are built from
        // the configuration; later starts restart them in place (the same rules, unparsed), reading the new
        // keeper before the old one goes.
        auto keeper = std::make_unique<QivNS::QivAchievementManager>(_store);
        keeper->OnServerTime(_now);
        const QivNS::QivRuleContext context{*keeper, _ruleRandom, [this] { return _now; }};
        if (_pop) _pop->StartAfresh(context);
        else _pop = std::make_unique<QivNS::QivPopManager>(context, _world.config);
        _keeper = std::move(keeper);
        _nextBanknote = start + FeatureTimes::FirstBanknote();
        newDayFeatures();
        visitPages();
        const int levels = _profile.levelsPerSession;
        const std::int64_t levelSeconds =
            std::max<std::int64_t>(1, static_cast<std::int64_t>(_profile.sessionMinutes * 60 / levels));
        const int purposeful = runningRedeem() ? _profile.redeemVideosPerSession : 0;
        for (int l = 0; l < levels; ++l) {
            playLevel(start + l * levelSeconds, levelSeconds);
            // Videos watched on purpose for a running redeem, spread over the session.
            const int share = purposeful / levels + (l < purposeful % levels ? 1 : 0);
            for (int v = 0; v < share; ++v) watchVideo();
            visitPages();
        }
        _now = start + levels * levelSeconds;
        claimDailyTasks();
        checkReach();
    }

    void newDayFeatures() {
        if (_day == _lastDay) return;
        _lastDay = _day;
        // The daily task board rolls over at the first scene load of a new day.
        _taskCounters.fill(0);
        for (std::size_t row = 0; row < _taskTargets.size(); ++row)
            _taskTargets[row] = Voltrel::Engagement::Dailytask::Tasks[row].firstTarget;
        if (_signIn) receive({CashOutCurrency::Currency_PayPal, CashOutCurrency::Currency_PP_SignPP});
        if (_phoneSign) {
            const std::string event = std::string("iP").append(std::to_string(_phoneDay % Voltrel::Engagement::Iphone12Panel::kSignDays + 1));
            if (receive({CashOutCurrency::Currency_iPhone12, event})) ++_phoneDay;
        }
        if (_wheel) {
            using Voltrel::Engagement::PrizeWheel;
            const int sector = PrizeWheel::SectorAfter(_random.range(PrizeWheel::kFewestSteps, PrizeWheel::kMostSteps + 1));
            receive({PrizeWheel::CurrencyOf(sector), PrizeWheel::EventOf(sector)});
        }
    }

    // --- a level and what runs beside it

    void playLevel(std::int64_t start, std::int64_t length) {
        _now = start;
        const Playthrough& moves = _world.plays.draw(_level, _random);
        const std::int64_t step = moves.empty() ? length : std::max<std::int64_t>(1, length / static_cast<std::int64_t>(moves.size() + 1));
        featuresDuring(start, length);
        banknotes(start + length);
        for (std::size_t m = 0; m < moves.size(); ++m) {
            _now = start + static_cast<std::int64_t>(m + 1) * step;
            move(moves[m], static_cast<int>(m));
        }
        _now = start + length;
        if (VictoryShown(_level, moves)) receive(RewardSchedule::victory(_level));
        // The level flow stores the new level number in its counter.
        for (std::size_t row = 0; row < kTaskRows; ++row)
            if (Voltrel::Engagement::Dailytask::Tasks[row].counterKey == board::LevelWins::PassScene2)
                _taskCounters[row] = _level;
        ++_level;
        onlineTime(length);
        checkReach();
    }

    void move(const MoveRecord& record, int movesBefore) {
        for (const LevelReward& reward : MoveRewards(_level, movesBefore, record)) {
            if (reward.chips > 0) collectChips(reward.call, reward.chips);
            else receive(reward.call);
        }
        // The praise banner counts its word, the counter of the task row of that name.
        if (const int banner = ComboScript::BannerFor(record.groupSize); banner >= 0)
            ++_taskCounters[kFirstBannerRow + static_cast<std::size_t>(banner)];
    }

    // The gift chest and the award rain restart with the scene of every level.
    void featuresDuring(std::int64_t start, std::int64_t length) {
        if (_chest)
            for (std::int64_t t = FeatureTimes::FirstChest(); t < length;) {
                _now = start + t;
                t = FeatureTimes::NextChest(t, giftChest());
            }
        if (_rain)
            for (std::int64_t t = FeatureTimes::FirstRain(); t + FeatureTimes::kRainSeconds < length; t = FeatureTimes::NextRain(t)) {
                _now = start + t;
                awardRain();
            }
    }

    // The flying banknote drifts after each rest; a tap plays a video, then offers its reward.
    void banknotes(std::int64_t until) {
        if (!_banknote) return;
        while (_nextBanknote < until) {
            _now = _nextBanknote;
            const bool tapped = acceptsVideo();
            if (tapped) {
                watchVideo();
                receive({CashOutCurrency::Currency_PayPal, CashOutCurrency::Currency_PP_FlyPP});
            }
            _nextBanknote = FeatureTimes::NextBanknote(_nextBanknote, tapped);
        }
    }

    bool giftChest() {
        static const RewardCall byCount[] = {{CashOutCurrency::Currency_PayPal, CashOutCurrency::Currency_PP_GiftPP},
                                             {CashOutCurrency::Currency_BTC, CashOutCurrency::Currency_BTC_GiftBTC},
                                             {CashOutCurrency::Currency_Amazon, CashOutCurrency::Currency_AM_GiftAM},
                                             {CashOutCurrency::Currency_PayPal, CashOutCurrency::Currency_PP_GiftPP}};
        if (_chestCount > 0) {
            if (!acceptsVideo()) return false;
            watchVideo();
        }
        if (!receive(byCount[_chestCount])) return false;
        _chestCount = _chestCount + 1 > 3 ? 1 : _chestCount + 1;
        return true;
    }

    void awardRain() {
        using Voltrel::Engagement::CashOutAwardRainView;
        const int coins = static_cast<int>(std::lround(CashOutAwardRainView::kRainBudget / CashOutAwardRainView::kBudgetPerCoin));
        int tapped = 0;
        for (int c = 0; c < coins; ++c) tapped += _random.unit() < _profile.rainCoinTapShare ? 1 : 0;
        collectChips({CashOutCurrency::Currency_Amazon, CashOutCurrency::Currency_AM_FixRainAM}, tapped);
        receive({CashOutCurrency::Currency_Amazon, CashOutCurrency::Currency_AM_RainAM});
    }

    // Online rewards every few minutes of accumulated play, four to a cycle; a refused claim waits.
    void onlineTime(std::int64_t played) {
        using Voltrel::Engagement::SignView;
        if (!_online) return;
        _onlineSeconds += played;
        while (_onlineSeconds >= (_onlineClaims + 1) * SignView::kOnlineStepMinutes * 60) {
            if (!receive({CashOutCurrency::Currency_Amazon, CashOutCurrency::Currency_AM_OnlineAM})) return;
            if (++_onlineClaims == SignView::kOnlineRewards) {
                _onlineClaims = 0;
                _onlineSeconds = 0;
            }
        }
    }

    void claimDailyTasks() {
        if (!_tasks) return;
        const auto& tasks = Voltrel::Engagement::Dailytask::Tasks;
        for (std::size_t row = 0; row < tasks.size(); ++row)
            while (_taskCounters[row] >= _taskTargets[row]) {
                _taskCounters[row] -= _taskTargets[row];
                _taskTargets[row] += tasks[row].step;
                receive({tasks[row].currency, tasks[row].event});
            }
    }

    // --- the receive flow, chips and videos

    bool acceptsVideo() { return _random.unit() < _profile.videoAcceptShare; }

    CanShowResult offer(const RewardCall& call) {
        return _pop->ShowCollectWithEvent(call.currency, call.eventName);
    }

    void credit(CanShowResult result) {
        _keeper->AddCash(result);
        _keeper->Save();
    }

    // The receive dialog: collected at once, after a video, or doubled by a video. True when credited.
    bool receive(const RewardCall& call) {
        CanShowResult result = offer(call);
        if (!result.canShow) return false;
        switch (result.pickCondition) {
            case PickCondition::direct:
            case PickCondition::nopop: break;
            case PickCondition::ad:
                if (!acceptsVideo()) return false;
                watchVideo();
                break;
            case PickCondition::doubleRule:
                if (!acceptsVideo()) return false;
                watchVideo();
                result.value *= 2;
                break;
        }
        credit(std::move(result));
        return true;
    }

    // Cash chips: each asks for its offer when it is made and credits it when it lands, whatever the pick
    // condition. The chips of one pop (or one rain) are all made before the first lands, so they land as one, and
    // they all see the same balance: the band is chosen once and each chip asks the event's own rule.
    void collectChips(const RewardCall& call, int count) {
        if (count <= 0) return;
        const auto currency = _pop->popManagers.find(call.currency);
        if (currency == _pop->popManagers.end() || !currency->second.cashRuleManager) return;
        const auto event = currency->second.eventPopManagers.find(call.eventName);
        if (event == currency->second.eventPopManagers.end()) return;
        const QivNS::CurrencyConfig& config = *currency->second.currencyConfig;
        const QivNS::ValueLimit limit = currency->second.cashRuleManager->GetNextValueLimit();
        CanShowResult landed;
        for (int chip = 0; chip < count; ++chip) {
            CanShowResult result = event->second->CanShowAndCount(config.currency, config.isFloat, limit);
            if (!result.canShow) continue;
            if (!landed.canShow) landed = std::move(result);
            else landed.value += result.value;
        }
        if (landed.canShow) credit(std::move(landed));
    }

    void watchVideo() {
        ++_videos;
        _keeper->IncShowAdNumber();
        using Voltrel::CashOut::TierState;
        for (std::size_t t = 0; t < _runs.size(); ++t) {
            TierRun& run = _runs[t];
            if (run.phase == Phase::One && !expired(t)) {
                if (++run.videos >= _world.tiers[t].phaseOneVideos) startQueue(t);
            } else if (run.phase == Phase::Queue && !expired(t)) {
                if (++run.videos >= TierState::kQueueVideos) redeemed(t);
            }
        }
    }

    // --- redeem tiers

    double cash(const std::string& currency) const { return _keeper->GetCash(currency); }

    bool runningRedeem() const {
        return std::any_of(_runs.begin(), _runs.end(),
                           [](const TierRun& r) { return r.phase == Phase::One || r.phase == Phase::Queue; });
    }

    float dayNow() const { return static_cast<float>(static_cast<double>(_now - kInstallEpoch - kFirstSessionHour * kHour) / kDay); }
    Moment moment() const { return {std::max(0.0f, dayNow()), _videos}; }

    void checkReach() {
        std::string currency;
        double balance = 0;
        for (std::size_t t = 0; t < _runs.size(); ++t) {
            const FollowedTier& tier = _world.tiers[t];
            if (tier.allBalance) continue;
            // Tiers come grouped by currency: one balance read per currency.
            if (tier.currency != currency) {
                currency = tier.currency;
                balance = cash(currency);
            }
            const bool inReach = balance >= tier.value;
            TierOutcome& outcome = _result.tiers[t];
            if (inReach && !outcome.reach.reached()) outcome.reach = moment();
            TierRun& run = _runs[t];
            if (run.phase == Phase::Idle) {
                if (inReach && !run.inReach) run.inReach = _now;
                if (!inReach) run.inReach.reset();
            }
        }
    }

    // Deadlines are noticed whenever the tier is looked at; the request's value stays with the server.
    bool expired(std::size_t t) {
        using Voltrel::CashOut::CurrencyCountDown;
        using Voltrel::CashOut::CurrencyOrderRequest;
        TierRun& run = _runs[t];
        const std::int64_t limit = run.phase == Phase::One ? seconds(CurrencyCountDown::kPhaseOne)
                                   : run.phase == Phase::Queue ? seconds(CurrencyOrderRequest::kQueueLength)
                                                               : -1;
        if (limit < 0 || _now <= run.since + limit) return false;
        _result.tiers[t].expiredValue += run.value;
        run = TierRun{};
        return true;
    }

    void startQueue(std::size_t t) {
        _runs[t].phase = Phase::Queue;
        _runs[t].since = _now;
        _runs[t].videos = 0;
    }

    void redeemed(std::size_t t) {
        TierRun& run = _runs[t];
        run.phase = Phase::Redeemed;
        run.since = _now;
        TierOutcome& outcome = _result.tiers[t];
        if (!outcome.redeem.reached()) outcome.redeem = moment();
        outcome.redeemedValue += run.value;
        if (const std::size_t page = _tierPage[t]; page < CashCurrencies().size())
            _result.payoutByDay[page * static_cast<std::size_t>(_world.days) + static_cast<std::size_t>(_day)] +=
                static_cast<float>(run.value);
    }

    void request(std::size_t t, double value) {
        const FollowedTier& tier = _world.tiers[t];
        // The reference server accepts; the module deducts the value under the request's review id.
        _keeper->DeductAcceptedReview(std::string("r").append(std::to_string(++_requests)), tier.currency, value);
        TierOutcome& outcome = _result.tiers[t];
        ++outcome.requests;
        if (!outcome.request.reached()) outcome.request = moment();
        TierRun& run = _runs[t];
        run.phase = Phase::One;
        run.since = _now;
        run.videos = 0;
        run.value = value;
        run.inReach.reset();
        // A tap that finds the video target met redeems at once.
        if (tier.phaseOneVideos <= 0) redeemed(t);
    }

    // The PayPal button leads to the waiting panel until the balance covers the first tier or its day is over;
    // only the second way arms the all-balance tier.
    bool payPalPageOpen() {
        if (_payPalDirect) return true;
        const auto first = std::find_if(_world.tiers.begin(), _world.tiers.end(),
                                        [](const FollowedTier& s) { return s.currency == kPayPal && !s.allBalance; });
        const double balance = cash(kPayPal);
        if (first != _world.tiers.end() && balance > 0 && first->value > 0 && balance >= first->value) {
            _payPalDirect = true;
        } else if (_now >= *_firstStart + kWaitingPanelHours * kHour) {
            _payPalDirect = true;
            _allBalanceArmed = 1;
        }
        return _payPalDirect;
    }

    void visitPages() {
        using Voltrel::CashOut::NewCurrencyTypeView;
        for (std::size_t t = 0; t < _runs.size(); ++t) {
            expired(t);
            TierRun& run = _runs[t];
            if (run.phase == Phase::Redeemed && _now > run.since + NewCurrencyTypeView::kRetireDays * kDay)
                run.phase = Phase::Retired;
        }
        checkReach();
        if (!_profile.opensWallet) return;
        const auto& pages = CashCurrencies();
        for (std::size_t page = 0; page < pages.size(); ++page) {
            const std::string& currency = pages[page];
            const bool payPal = currency == kPayPal;
            if (payPal && !payPalPageOpen()) continue;
            bool busy = false;
            for (std::size_t t = 0; t < _runs.size(); ++t)
                busy |= _tierPage[t] == page && (_runs[t].phase == Phase::One || _runs[t].phase == Phase::Queue);
            if (payPal && _allBalanceArmed == 1 && !busy) {
                _allBalanceArmed = 2;
                const double balance = cash(kPayPal);
                const auto all = std::find_if(_world.tiers.begin(), _world.tiers.end(),
                                              [](const FollowedTier& s) { return s.allBalance; });
                if (balance > 0 && all != _world.tiers.end()) {
                    request(static_cast<std::size_t>(all - _world.tiers.begin()), balance);
                    busy = true;
                }
            }
            if (busy) continue;
            // The player asks for the lowest listed tier in reach once the delay is over.
            for (std::size_t t = 0; t < _runs.size(); ++t) {
                const FollowedTier& tier = _world.tiers[t];
                if (_tierPage[t] != page || tier.allBalance || !tier.redeemFlow) continue;
                const TierRun& run = _runs[t];
                if (run.phase != Phase::Idle || !run.inReach) continue;
                if (_now < *run.inReach + static_cast<std::int64_t>(_profile.redeemDelayHours * kHour)) continue;
                if (cash(currency) < tier.value) continue;
                request(t, tier.value);
                break;
            }
        }
    }

    void recordDay() {
        const auto& names = CashCurrencies();
        for (std::size_t c = 0; c < names.size(); ++c)
            _result.balanceByDay[c * static_cast<std::size_t>(_world.days) + static_cast<std::size_t>(_day)] =
                _keeper ? static_cast<float>(cash(names[c])) : 0.0f;
    }

    const World& _world;
    const PlayerProfile& _profile;
    engine::Random _random;
    engine::Random _ruleRandom;
    engine::PreferenceStore _prefs{""};
    QivNS::QivStore _store;
    std::unique_ptr<QivNS::QivAchievementManager> _keeper;
    std::unique_ptr<QivNS::QivPopManager> _pop;
    std::int64_t _now = kInstallEpoch;
    std::optional<std::int64_t> _firstStart;
    int _day = 0;
    int _lastDay = -1;
    int _level = 1;
    int _videos = 0;
    int _requests = 0;
    int _chestCount = 0;
    int _phoneDay = 0;
    int _onlineClaims = 0;
    std::int64_t _onlineSeconds = 0;
    static constexpr std::size_t kTaskRows = std::tuple_size_v<decltype(Voltrel::Engagement::Dailytask::Tasks)>;
    std::array<int, kTaskRows> _taskCounters{};
    std::array<int, kTaskRows> _taskTargets{};
    bool _signIn = false, _online = false, _wheel = false, _phoneSign = false, _chest = false, _rain = false,
         _tasks = false, _banknote = false;
    std::int64_t _nextBanknote = 0;  // the flying banknote lives in the cash-out layer, across levels
    bool _payPalDirect = false;
    int _allBalanceArmed = 0;  // 1 once the waiting period armed it, 2 once offered
    std::vector<TierRun> _runs;
    std::vector<std::size_t> _tierPage;  // by tier: its currency's index in CashCurrencies(), or their count
    PlayerResult _result;
};

}  // namespace

PlayerResult RunPlayer(const World& world, const PlayerProfile& profile, std::uint64_t seed) {
    return Player(world, profile, seed).run();
}

}  // namespace economy
