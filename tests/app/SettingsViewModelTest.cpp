#include "app/SettingsViewModel.h"

#include "ScreenServices.h"

#include "ai/config/AIModelPreset.h"
#include "ai/config/AINotifications.h"
#include "ai/config/AppearanceController.h"
#include "ai/config/SettingsStore.h"
#include "persistence/APIKeyPresenceStore.h"
#include "persistence/KeychainAccessNotice.h"
#include "persistence/KeychainWorker.h"
#include "platform/NotificationCenter.h"
#include "platform/UserDefaults.h"
#include "support/FakeKeychain.h"
#include "support/ManualClock.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <memory>
#include <optional>
#include <utility>

namespace vantrel::test {
namespace {

using namespace Qt::Literals::StringLiterals;

constexpr std::int32_t lockedStatus = -25308;

const QString openRouterURL = u"https://openrouter.ai/api/v1"_s;
const QString openAIURL = u"https://api.openai.com/v1"_s;
const QString localURL = u"http://localhost:11434/v1"_s;
const QString baseURLSentence = u"Enter a valid base URL (starting with http:// or https://)."_s;
const QString modelSentence = u"Enter a model name."_s;
const QString shownNoticeKey = u"settings.hasShownKeychainNotice"_s;
const AIProviderConfig localConfig{AIProvider::custom, localURL, u"llama3.2"_s};

Task<> discard(Task<std::optional<QString>> reading)
{
    co_await std::move(reading);
}

/// The settings over a keychain in memory and real preferences. The start-up notice has been
/// acknowledged; the notice before the first saved key has not been shown.
class SettingsViewModelTest : public testing::Test
{
protected:
    SettingsViewModelTest()
    {
        startupNotice.acknowledge();
        store.saveAIConfig(localConfig);
        makeSettings();
    }

    ~SettingsViewModelTest() override { keychain->letGo(); }

    /// Made anew, as at the start of the application.
    void makeSettings()
    {
        settings = std::make_unique<SettingsViewModel>(SettingsViewModel::Services{
            store, worker, startupNotice, appearance, presence, defaults, notificationCenter});
        published.clear();
        watch(&SettingsViewModel::providerChanged, u"provider"_s);
        watch(&SettingsViewModel::baseURLChanged, u"baseURL"_s);
        watch(&SettingsViewModel::isBaseURLShownChanged, u"isBaseURLShown"_s);
        watch(&SettingsViewModel::modelChanged, u"model"_s);
        watch(&SettingsViewModel::isUsingCustomModelChanged, u"isUsingCustomModel"_s);
        watch(&SettingsViewModel::appearanceChanged, u"appearance"_s);
        watch(&SettingsViewModel::apiKeyDraftChanged, u"apiKeyDraft"_s);
        watch(&SettingsViewModel::hasSavedKeyChanged, u"hasSavedKey"_s);
        watch(&SettingsViewModel::isKeyStateKnownChanged, u"isKeyStateKnown"_s);
        watch(&SettingsViewModel::isChangingKeyChanged, u"isChangingKey"_s);
        watch(&SettingsViewModel::statusMessageChanged, u"statusMessage"_s);
        watch(&SettingsViewModel::statusIsErrorChanged, u"statusIsError"_s);
        watch(&SettingsViewModel::refusedFieldChanged, u"refusedField"_s);
        watch(&SettingsViewModel::isShowingKeychainNoticeChanged, u"isShowingKeychainNotice"_s);
    }

    void watch(void (SettingsViewModel::*signal)(), const QString &name)
    {
        QObject::connect(settings.get(), signal, [this, name] { published.append(name); });
    }

    /// What the keychain has been asked, once everything asked so far has been answered.
    QStringList keychainCalls()
    {
        const Job job(discard(worker.apiKey(AIProvider::custom)));
        runUntil([&job] { return !job.isActive(); });
        QStringList calls = keychain->log.entries();
        calls.removeLast();
        return calls;
    }

    void checkSavedKey()
    {
        settings->checkSavedKey();
        runUntil([this] { return settings->isKeyStateKnown(); });
    }

    /// With a key in the keychain, which keeps its answer to itself.
    void hangWhileTheKeyIsRead()
    {
        keychain->store(u"sk-1"_s, AIProvider::custom);
        keychain->hangNext();
        settings->checkSavedKey();
        runUntilIdle();
        keychain->waitForHang();
    }

    void chooseProvider(AIProvider provider)
    {
        settings->setProvider(provider);
        runUntil([this] { return settings->isKeyStateKnown(); });
    }

    void waitForKeyChange()
    {
        runUntil([this] { return !settings->isChangingKey(); });
    }

    void recordShownNotice() { ASSERT_TRUE(defaults.setBoolean(shownNoticeKey, true)); }

    /// Saves this key, whose notice has been shown.
    void saveKey(const QString &key)
    {
        recordShownNotice();
        settings->setApiKeyDraft(key);
        settings->save();
        waitForKeyChange();
    }

    [[nodiscard]] AIProviderConfig editedConfig() const
    {
        return {settings->provider(), settings->baseURL(), settings->model()};
    }

    /// The status as one text: "error: …" or what it says.
    [[nodiscard]] QString status() const
    {
        const QString prefix = settings->statusIsError() ? u"error: "_s : QString();
        return prefix + settings->statusMessage();
    }

    QTemporaryDir folder{};
    UserDefaults defaults{folder.path()};
    SettingsStore store{defaults};
    ManualClock clock{};
    std::shared_ptr<FakeKeychain> keychain = std::make_shared<FakeKeychain>();
    KeychainWorker worker{keychain, clock};
    KeychainAccessNotice startupNotice{defaults};
    AppearanceController appearance{store};
    APIKeyPresenceStore presence{defaults};
    NotificationCenter notificationCenter{};
    int announcements = 0; ///< How often a changed configuration was announced.
    NotificationCenter::Token token =
        notificationCenter.observe(aiConfigurationDidChange, [this] { ++announcements; });
    std::unique_ptr<SettingsViewModel> settings{};
    QStringList published{}; ///< Signals in their order.
};

// Loading

TEST_F(SettingsViewModelTest, ShowsTheStoredConfigurationWhenItIsMade)
{
    EXPECT_EQ(editedConfig(), localConfig);
    EXPECT_TRUE(settings->isUsingCustomModel());
    EXPECT_EQ(settings->apiKeyDraft(), QString());
    EXPECT_EQ(status(), QString());
    EXPECT_FALSE(settings->hasSavedKey());
    EXPECT_FALSE(settings->isKeyStateKnown());
    EXPECT_EQ(settings->lastLoadedConfig(), localConfig);
    EXPECT_EQ(keychainCalls(), QStringList());
}

TEST_F(SettingsViewModelTest, AFreshInstallationShowsTheDefaultPreset)
{
    QTemporaryDir emptyFolder;
    UserDefaults fresh(emptyFolder.path());
    SettingsStore freshStore(fresh);

    const SettingsViewModel first(SettingsViewModel::Services{
        freshStore, worker, startupNotice, appearance, presence, fresh, notificationCenter});

    EXPECT_EQ(first.provider(), AIProvider::openRouter);
    EXPECT_EQ(first.baseURL(), openRouterURL);
    EXPECT_EQ(first.model(), u"google/gemini-3.8-flash"_s);
    EXPECT_FALSE(first.isUsingCustomModel());
    EXPECT_EQ(first.lastLoadedConfig(),
              (AIProviderConfig{AIProvider::openRouter, openRouterURL, QString()}));
}

TEST_F(SettingsViewModelTest, ReopeningWithoutAChangeKeepsWhatIsBeingEdited)
{
    settings->setBaseURL(u"http://edited"_s);
    settings->setModel(QString());
    settings->setApiKeyDraft(u"sk-1"_s);
    settings->save();
    published.clear();

    EXPECT_FALSE(settings->reloadIfChanged());

    EXPECT_EQ(editedConfig(),
              (AIProviderConfig{AIProvider::custom, u"http://edited"_s, QString()}));
    EXPECT_EQ(settings->apiKeyDraft(), u"sk-1"_s);
    EXPECT_EQ(status(), u"error: "_s + modelSentence);
    EXPECT_EQ(published, QStringList());
}

TEST_F(SettingsViewModelTest, ReopeningAfterAChangeFromElsewhereShowsIt)
{
    settings->setModel(QString());
    settings->setApiKeyDraft(u"sk-1"_s);
    settings->save();
    const AIProviderConfig changed{AIProvider::openAI, u"https://proxy.test/v1"_s,
                                   u" gpt-6-sol\n"_s};
    store.saveAIConfig(changed);

    EXPECT_TRUE(settings->reloadIfChanged());

    EXPECT_EQ(editedConfig(),
              (AIProviderConfig{AIProvider::openAI, u"https://proxy.test/v1"_s, u"gpt-6-sol"_s}));
    EXPECT_FALSE(settings->isUsingCustomModel());
    EXPECT_EQ(settings->apiKeyDraft(), QString());
    EXPECT_EQ(status(), QString());
    EXPECT_EQ(settings->lastLoadedConfig(), changed);
    EXPECT_FALSE(settings->reloadIfChanged());
}

TEST_F(SettingsViewModelTest, ReopeningAfterOwnSaveChangesNothing)
{
    settings->setModel(u"  llama4  "_s);
    settings->save();

    EXPECT_FALSE(settings->reloadIfChanged());

    EXPECT_EQ(status(), u"Saved."_s);
}

TEST_F(SettingsViewModelTest, AModelThatIsNoPresetIsShownAsItIsStored)
{
    store.saveAIConfig({AIProvider::openRouter, openRouterURL, u" gpt-6-sol "_s});

    settings->reloadIfChanged();

    EXPECT_EQ(settings->model(), u" gpt-6-sol "_s);
    EXPECT_TRUE(settings->isUsingCustomModel());
}

TEST_F(SettingsViewModelTest, ABlankModelOfACustomProviderIsACustomModel)
{
    store.saveAIConfig({AIProvider::custom, localURL, u" "_s});

    settings->reloadIfChanged();

    EXPECT_EQ(settings->model(), u" "_s);
    EXPECT_TRUE(settings->isUsingCustomModel());
}

TEST_F(SettingsViewModelTest, ReloadingAsksTheKeychainNothingAndForgetsAnotherProvidersKey)
{
    keychain->store(u"sk-1"_s, AIProvider::custom);
    checkSavedKey();
    ASSERT_TRUE(settings->hasSavedKey());
    store.saveAIConfig({AIProvider::openAI, openAIURL, u"gpt-6-luna"_s});

    settings->reloadIfChanged();

    EXPECT_FALSE(settings->hasSavedKey());
    EXPECT_FALSE(settings->isKeyStateKnown());
    EXPECT_EQ(keychainCalls(), QStringList{u"read custom"_s});
}

TEST_F(SettingsViewModelTest, ReloadingTheSameProviderKeepsItsKeysState)
{
    keychain->store(u"sk-1"_s, AIProvider::custom);
    checkSavedKey();
    store.saveAIConfig({AIProvider::custom, localURL, u"llama4"_s});

    settings->reloadIfChanged();

    EXPECT_TRUE(settings->isKeyStateKnown());
    EXPECT_TRUE(settings->hasSavedKey());
}

TEST_F(SettingsViewModelTest, TheAnswerAboutTheFormerProviderIsDroppedByAReload)
{
    hangWhileTheKeyIsRead();
    store.saveAIConfig({AIProvider::openAI, openAIURL, u"gpt-6-luna"_s});

    settings->reloadIfChanged();
    keychain->letGo();

    EXPECT_EQ(keychainCalls(), QStringList{u"read custom"_s});
    EXPECT_FALSE(settings->isKeyStateKnown());
    EXPECT_FALSE(settings->hasSavedKey());
}

// The key's state

TEST_F(SettingsViewModelTest, FindsASavedKeyAndRecordsItsPresenceButNotTheKey)
{
    keychain->store(u"sk-1"_s, AIProvider::custom);

    checkSavedKey();

    EXPECT_TRUE(settings->hasSavedKey());
    EXPECT_EQ(presence.isKnownMissing(AIProvider::custom), false);
    EXPECT_EQ(settings->apiKeyDraft(), QString());
    EXPECT_EQ(published, QStringList({u"isKeyStateKnown"_s, u"hasSavedKey"_s}));
}

TEST_F(SettingsViewModelTest, FindingNoKeyRecordsNothing)
{
    checkSavedKey();

    EXPECT_FALSE(settings->hasSavedKey());
    EXPECT_EQ(presence.isKnownMissing(AIProvider::custom), std::nullopt);
}

TEST_F(SettingsViewModelTest, CheckingAgainKeepsWhatIsKnownUntilTheAnswer)
{
    keychain->store(u"sk-1"_s, AIProvider::custom);
    checkSavedKey();
    published.clear();
    ASSERT_TRUE(keychain->deleteAPIKey(AIProvider::custom));

    settings->checkSavedKey();
    EXPECT_TRUE(settings->isKeyStateKnown());
    EXPECT_TRUE(settings->hasSavedKey());
    runUntil([this] { return !settings->hasSavedKey(); });

    EXPECT_EQ(published, QStringList{u"hasSavedKey"_s});
}

TEST_F(SettingsViewModelTest, TheKeychainIsNotReadBeforeTheStartUpNoticeIsAcknowledged)
{
    ASSERT_TRUE(defaults.remove(u"keychainAccessNotice.hasAcknowledged"_s));
    KeychainAccessNotice firstNotice(defaults);
    settings = std::make_unique<SettingsViewModel>(SettingsViewModel::Services{
        store, worker, firstNotice, appearance, presence, defaults, notificationCenter});
    keychain->store(u"sk-1"_s, AIProvider::openAI);

    settings->checkSavedKey();
    settings->setProvider(AIProvider::openAI);
    runUntilIdle();
    EXPECT_TRUE(firstNotice.isShowingNotice());
    EXPECT_FALSE(settings->isKeyStateKnown());
    EXPECT_EQ(keychainCalls(), QStringList());

    firstNotice.acknowledge();
    runUntil([this] { return settings->isKeyStateKnown(); });

    EXPECT_TRUE(settings->hasSavedKey());
    EXPECT_EQ(keychain->log.entries(), QStringList({u"read custom"_s, u"read openAI"_s}));
}

TEST_F(SettingsViewModelTest, AKeychainThatNeverAnswersHasNoKey)
{
    hangWhileTheKeyIsRead();

    clock.advance(KeychainWorker::answerTime);
    runUntilIdle();

    EXPECT_TRUE(settings->isKeyStateKnown());
    EXPECT_FALSE(settings->hasSavedKey());
}

TEST_F(SettingsViewModelTest, GoingAwayWhileTheKeychainIsReadHarmsNothing)
{
    hangWhileTheKeyIsRead();

    settings.reset();
    keychain->letGo();

    EXPECT_EQ(keychainCalls(), QStringList{u"read custom"_s});
    EXPECT_EQ(presence.isKnownMissing(AIProvider::custom), std::nullopt);
}

// The provider

TEST_F(SettingsViewModelTest, PickingTheProviderThatIsShownDoesNothing)
{
    settings->setModel(QString());
    settings->save();
    published.clear();

    settings->setProvider(AIProvider::custom);

    EXPECT_EQ(status(), u"error: "_s + modelSentence);
    EXPECT_EQ(published, QStringList());
    EXPECT_EQ(keychainCalls(), QStringList());
}

TEST_F(SettingsViewModelTest, AnotherProviderBringsItsAddressAndDefaultModel)
{
    settings->setProvider(AIProvider::openRouter);
    EXPECT_EQ(editedConfig(), (AIProviderConfig{AIProvider::openRouter, openRouterURL,
                                                u"google/gemini-3.8-flash"_s}));
    EXPECT_FALSE(settings->isUsingCustomModel());

    settings->setProvider(AIProvider::openAI);
    EXPECT_EQ(editedConfig(), (AIProviderConfig{AIProvider::openAI, openAIURL, u"gpt-6-luna"_s}));
    EXPECT_FALSE(settings->isUsingCustomModel());
}

TEST_F(SettingsViewModelTest, SwitchingToCustomKeepsTheAddressAndHasAnEmptyCustomModel)
{
    settings->setProvider(AIProvider::openAI);
    settings->selectCustomModel(u"gpt-5"_s);

    settings->setProvider(AIProvider::custom);

    EXPECT_EQ(editedConfig(), (AIProviderConfig{AIProvider::custom, openAIURL, QString()}));
    EXPECT_TRUE(settings->isUsingCustomModel());
}

TEST_F(SettingsViewModelTest, AProviderChangeIsOneStepThatIsNotStored)
{
    settings->setModel(QString());
    settings->save();
    checkSavedKey();
    published.clear();

    settings->setProvider(AIProvider::openAI);

    EXPECT_EQ(published,
              QStringList({u"provider"_s, u"baseURL"_s, u"isUsingCustomModel"_s, u"model"_s,
                           u"statusMessage"_s, u"statusIsError"_s, u"refusedField"_s,
                           u"isBaseURLShown"_s, u"isKeyStateKnown"_s}));
    EXPECT_EQ(status(), QString());
    EXPECT_EQ(store.loadAIConfig(), localConfig);
    EXPECT_EQ(announcements, 0);
}

TEST_F(SettingsViewModelTest, AProviderChangeKeepsTheTypedKey)
{
    settings->setApiKeyDraft(u"sk-1"_s);

    settings->setProvider(AIProvider::openAI);

    EXPECT_EQ(settings->apiKeyDraft(), u"sk-1"_s);
}

TEST_F(SettingsViewModelTest, AProviderChangeAsksForThatProvidersKey)
{
    keychain->store(u"sk-1"_s, AIProvider::openAI);

    chooseProvider(AIProvider::openAI);
    EXPECT_TRUE(settings->hasSavedKey());
    EXPECT_EQ(presence.isKnownMissing(AIProvider::openAI), false);

    chooseProvider(AIProvider::openRouter);
    EXPECT_FALSE(settings->hasSavedKey());
    EXPECT_EQ(presence.isKnownMissing(AIProvider::openRouter), std::nullopt);
    EXPECT_EQ(keychain->log.entries(), QStringList({u"read openAI"_s, u"read openRouter"_s}));
}

TEST_F(SettingsViewModelTest, ALateAnswerAboutAFormerProviderIsDropped)
{
    keychain->store(u"sk-1"_s, AIProvider::openAI);
    keychain->hangNext();
    settings->setProvider(AIProvider::openAI);
    runUntilIdle();
    keychain->waitForHang();

    settings->setProvider(AIProvider::openRouter);
    keychain->letGo();
    runUntil([this] { return settings->isKeyStateKnown(); });

    EXPECT_FALSE(settings->hasSavedKey());
    EXPECT_EQ(presence.isKnownMissing(AIProvider::openAI), std::nullopt);
}

TEST_F(SettingsViewModelTest, ChoicesHaveTheirPlacesForTheViews)
{
    EXPECT_EQ(settings->providerNames(), QStringList({u"OpenRouter"_s, u"OpenAI"_s, u"Custom"_s}));
    EXPECT_EQ(settings->providerIndex(), 2);
    EXPECT_EQ(settings->providerName(), u"Custom"_s);

    settings->chooseProvider(1);
    EXPECT_EQ(settings->provider(), AIProvider::openAI);

    settings->chooseProvider(3);
    settings->chooseProvider(-1);
    EXPECT_EQ(settings->providerIndex(), 1);
}

TEST_F(SettingsViewModelTest, OnlyACustomProvidersAddressIsShownUnlessItMustBeMended)
{
    EXPECT_TRUE(settings->isBaseURLShown());
    store.saveAIConfig({AIProvider::openAI, u"nowhere"_s, u"gpt-6-luna"_s});
    settings->reloadIfChanged();
    EXPECT_FALSE(settings->isBaseURLShown());

    settings->save();
    EXPECT_TRUE(settings->isBaseURLShown());

    settings->setBaseURL(openAIURL);
    settings->save();
    EXPECT_FALSE(settings->isBaseURLShown());
    EXPECT_EQ(status(), u"Saved."_s);
}

// The model

TEST_F(SettingsViewModelTest, PresetsAndCustomModelsCanBeSelected)
{
    settings->setProvider(AIProvider::openAI);
    published.clear();

    settings->selectPreset(u"gpt-6-sol"_s);
    EXPECT_EQ(settings->model(), u"gpt-6-sol"_s);
    EXPECT_FALSE(settings->isUsingCustomModel());

    settings->selectCustomModel(u"gpt-5"_s);
    EXPECT_EQ(settings->model(), u"gpt-5"_s);
    EXPECT_TRUE(settings->isUsingCustomModel());

    settings->setModel(u"gpt-6-sol"_s);
    EXPECT_EQ(settings->model(), u"gpt-6-sol"_s);
    EXPECT_TRUE(settings->isUsingCustomModel());
    EXPECT_EQ(published,
              QStringList({u"model"_s, u"isUsingCustomModel"_s, u"model"_s, u"model"_s}));
}

TEST_F(SettingsViewModelTest, WritingAFieldsOwnValueNotifiesNobody)
{
    settings->setBaseURL(localURL);
    settings->setModel(u"llama3.2"_s);
    settings->selectCustomModel(u"llama3.2"_s);
    settings->setApiKeyDraft(QString());
    settings->setAppearance(AppAppearance::system);

    EXPECT_EQ(published, QStringList());
}

// Saving the configuration

TEST_F(SettingsViewModelTest, SavesTheTrimmedConfigurationAndAnnouncesIt)
{
    settings->setBaseURL(u" http://localhost:1234/v1\n"_s);
    settings->setModel(u"\tqwen3 "_s);
    published.clear();
    const AIProviderConfig trimmed{AIProvider::custom, u"http://localhost:1234/v1"_s, u"qwen3"_s};

    settings->save();

    EXPECT_EQ(store.loadAIConfig(), trimmed);
    EXPECT_EQ(editedConfig(), trimmed);
    EXPECT_EQ(settings->lastLoadedConfig(), trimmed);
    EXPECT_EQ(status(), u"Saved."_s);
    EXPECT_EQ(announcements, 1);
    EXPECT_EQ(published, QStringList({u"baseURL"_s, u"model"_s, u"statusMessage"_s}));
    EXPECT_EQ(keychainCalls(), QStringList());
}

TEST_F(SettingsViewModelTest, AnAddressWithoutSchemeIsRefusedFirstAndWritesNothing)
{
    settings->setBaseURL(u"localhost:1234"_s);
    settings->setModel(QString());
    settings->setApiKeyDraft(u"sk-1"_s);

    settings->save();

    EXPECT_EQ(status(), u"error: "_s + baseURLSentence);
    EXPECT_TRUE(settings->isBaseURLRefused());
    EXPECT_FALSE(settings->isModelRefused());
    EXPECT_FALSE(settings->isKeyRefused());
    EXPECT_FALSE(settings->isShowingKeychainNotice());
    EXPECT_EQ(store.loadAIConfig(), localConfig);
    EXPECT_EQ(settings->baseURL(), u"localhost:1234"_s);
    EXPECT_EQ(announcements, 0);
    EXPECT_EQ(keychainCalls(), QStringList());
}

TEST_F(SettingsViewModelTest, ABlankModelIsRefusedAndWritesNothing)
{
    settings->setBaseURL(u"http://localhost:1234/v1"_s);
    settings->setModel(u" \n"_s);
    settings->setApiKeyDraft(u"sk-1"_s);

    settings->save();

    EXPECT_EQ(status(), u"error: "_s + modelSentence);
    EXPECT_TRUE(settings->isModelRefused());
    EXPECT_FALSE(settings->isBaseURLRefused());
    EXPECT_FALSE(settings->isShowingKeychainNotice());
    EXPECT_EQ(store.loadAIConfig(), localConfig);
    EXPECT_EQ(announcements, 0);
}

TEST_F(SettingsViewModelTest, ASaveThatSucceedsEndsTheError)
{
    settings->setModel(QString());
    settings->save();

    settings->setModel(u"llama4"_s);
    settings->save();

    EXPECT_EQ(status(), u"Saved."_s);
    EXPECT_FALSE(settings->isModelRefused());
}

TEST_F(SettingsViewModelTest, SavingTwiceAnnouncesTwiceAndNotifiesOnce)
{
    settings->save();
    published.clear();

    settings->save();

    EXPECT_EQ(announcements, 2);
    EXPECT_EQ(published, QStringList());
}

/// Addresses of every shape, and whether they can be saved.
class SettingsBaseURLTest : public SettingsViewModelTest,
                            public testing::WithParamInterface<std::pair<const char16_t *, bool>>
{};

TEST_P(SettingsBaseURLTest, IsAcceptedOrRefused)
{
    const auto &[address, isAccepted] = GetParam();
    settings->setBaseURL(QString::fromUtf16(address));

    settings->save();

    EXPECT_EQ(status(), isAccepted ? u"Saved."_s : u"error: "_s + baseURLSentence);
    EXPECT_EQ(settings->isBaseURLRefused(), !isAccepted);
    EXPECT_EQ(store.loadAIConfig().baseURL,
              isAccepted ? QString::fromUtf16(address).trimmed() : localURL);
}

INSTANTIATE_TEST_SUITE_P(Addresses, SettingsBaseURLTest,
                         testing::Values(std::pair(u"HTTPS://models.test/v1", true),
                                         std::pair(u"  http://models.test  ", true),
                                         std::pair(u"http://ada:secret@models.test/v1", true),
                                         std::pair(u"http://models.test/v1?tenant=7", true),
                                         std::pair(u"http://models.test/v1/", true),
                                         std::pair(u"http://[::1]:8080/v1", true),
                                         std::pair(u"", false), std::pair(u" ", false),
                                         std::pair(u"models.test/v1", false),
                                         std::pair(u"localhost:8080/v1", false),
                                         std::pair(u"ftp://models.test/v1", false),
                                         std::pair(u"file:///etc/passwd", false),
                                         std::pair(u"http://models test/v1", false),
                                         std::pair(u"http://models.test:port/v1", false)));

TEST_F(SettingsViewModelTest, AModelOfTenThousandCharactersIsSavedWhole)
{
    const QString model(10'000, u'm');
    settings->setModel(model);

    settings->save();

    EXPECT_EQ(store.loadAIConfig().model, model);
    EXPECT_EQ(settings->model(), model);
}

// Saving a key

TEST_F(SettingsViewModelTest, BlanksInTheKeyFieldTouchNeitherKeychainNorNotice)
{
    settings->setApiKeyDraft(u" \t\n"_s);

    settings->save();

    EXPECT_EQ(status(), u"Saved."_s);
    EXPECT_FALSE(settings->isShowingKeychainNotice());
    EXPECT_EQ(settings->apiKeyDraft(), u" \t\n"_s);
    EXPECT_EQ(announcements, 1);
    EXPECT_EQ(keychainCalls(), QStringList());
}

TEST_F(SettingsViewModelTest, TheFirstKeyWaitsForTheNotice)
{
    settings->setModel(u"llama4"_s);
    settings->setApiKeyDraft(u"sk-1"_s);
    published.clear();

    settings->save();

    EXPECT_TRUE(settings->isShowingKeychainNotice());
    EXPECT_EQ(published, QStringList{u"isShowingKeychainNotice"_s});
    EXPECT_EQ(status(), QString());
    EXPECT_EQ(store.loadAIConfig(), localConfig);
    EXPECT_EQ(defaults.boolean(shownNoticeKey), std::nullopt);
    EXPECT_EQ(keychainCalls(), QStringList());
}

TEST_F(SettingsViewModelTest, ConfirmingTheNoticeSavesTheTrimmedFields)
{
    settings->setBaseURL(u" http://localhost:1234/v1 "_s);
    settings->setModel(u" llama4 "_s);
    settings->setApiKeyDraft(u" sk-1\n"_s);
    settings->save();

    settings->confirmKeychainNotice();
    EXPECT_FALSE(settings->isShowingKeychainNotice());
    EXPECT_TRUE(settings->isChangingKey());
    waitForKeyChange();

    EXPECT_EQ(defaults.boolean(shownNoticeKey), true);
    EXPECT_EQ(store.loadAIConfig(),
              (AIProviderConfig{AIProvider::custom, u"http://localhost:1234/v1"_s, u"llama4"_s}));
    EXPECT_EQ(keychain->storedKey(AIProvider::custom), u"sk-1"_s);
    EXPECT_EQ(status(), u"Saved."_s);
    EXPECT_EQ(announcements, 1);
}

TEST_F(SettingsViewModelTest, ConfirmingANoticeThatIsNotShownDoesNothing)
{
    settings->setApiKeyDraft(u"sk-1"_s);

    settings->confirmKeychainNotice();

    EXPECT_EQ(defaults.boolean(shownNoticeKey), std::nullopt);
    EXPECT_EQ(announcements, 0);
    EXPECT_EQ(keychainCalls(), QStringList());
}

TEST_F(SettingsViewModelTest, LaterKeysAreSavedWithoutTheNotice)
{
    settings->setApiKeyDraft(u"sk-1"_s);
    settings->save();
    settings->confirmKeychainNotice();
    waitForKeyChange();
    makeSettings();

    settings->setApiKeyDraft(u"sk-2"_s);
    settings->save();
    EXPECT_FALSE(settings->isShowingKeychainNotice());
    waitForKeyChange();

    EXPECT_EQ(keychain->storedKey(AIProvider::custom), u"sk-2"_s);
}

TEST_F(SettingsViewModelTest, TheNoticeOfTheStartIsNotThisOne)
{
    recordShownNotice();
    ASSERT_TRUE(defaults.remove(u"keychainAccessNotice.hasAcknowledged"_s));

    saveKey(u"sk-1"_s);

    EXPECT_EQ(defaults.boolean(u"keychainAccessNotice.hasAcknowledged"_s), std::nullopt);
}

TEST_F(SettingsViewModelTest, ASavedKeyLeavesTheDraftAndIsKnown)
{
    recordShownNotice();
    settings->setApiKeyDraft(u"sk-1"_s);
    published.clear();

    settings->save();
    EXPECT_EQ(store.loadAIConfig(), localConfig);
    EXPECT_EQ(announcements, 0);
    waitForKeyChange();

    EXPECT_EQ(settings->apiKeyDraft(), QString());
    EXPECT_TRUE(settings->hasSavedKey());
    EXPECT_EQ(presence.isKnownMissing(AIProvider::custom), false);
    EXPECT_EQ(status(), u"Saved."_s);
    EXPECT_EQ(announcements, 1);
    EXPECT_EQ(published, QStringList({u"isChangingKey"_s, u"isChangingKey"_s, u"apiKeyDraft"_s,
                                      u"isKeyStateKnown"_s, u"hasSavedKey"_s, u"statusMessage"_s}));
    EXPECT_EQ(keychain->log.entries(), QStringList{u"save sk-1 custom"_s});
}

TEST_F(SettingsViewModelTest, AKeyIsTrimmedAtItsEndsOnly)
{
    saveKey(u"\r\n sk-1\nsk-2 \n"_s);

    EXPECT_EQ(keychain->storedKey(AIProvider::custom), u"sk-1\nsk-2"_s);
    EXPECT_EQ(settings->apiKeyDraft(), QString());
}

TEST_F(SettingsViewModelTest, ARefusedKeyIsKeptAndTheConfigurationStaysSaved)
{
    settings->setModel(u"llama4"_s);
    keychain->refuseNext(lockedStatus);

    saveKey(u"sk-1"_s);

    EXPECT_EQ(status(), u"error: Couldn't save the API key: Keychain error (status -25308)"_s);
    EXPECT_TRUE(settings->isKeyRefused());
    EXPECT_EQ(settings->apiKeyDraft(), u"sk-1"_s);
    EXPECT_FALSE(settings->hasSavedKey());
    EXPECT_EQ(presence.isKnownMissing(AIProvider::custom), std::nullopt);
    EXPECT_EQ(store.loadAIConfig().model, u"llama4"_s);
    EXPECT_EQ(announcements, 0);
}

TEST_F(SettingsViewModelTest, ARefusedKeyCanBeSavedAgain)
{
    keychain->refuseNext(lockedStatus);
    saveKey(u"sk-1"_s);

    settings->save();
    EXPECT_EQ(status(), QString());
    waitForKeyChange();

    EXPECT_EQ(status(), u"Saved."_s);
    EXPECT_FALSE(settings->isKeyRefused());
    EXPECT_EQ(keychain->storedKey(AIProvider::custom), u"sk-1"_s);
}

TEST_F(SettingsViewModelTest, AKeychainThatNeverAnswersRefusesInTheEnd)
{
    recordShownNotice();
    keychain->hangNext();
    settings->setApiKeyDraft(u"sk-1"_s);
    settings->save();
    runUntilIdle();
    keychain->waitForHang();
    EXPECT_TRUE(settings->isChangingKey());

    clock.advance(KeychainWorker::answerTime);
    runUntilIdle();

    EXPECT_FALSE(settings->isChangingKey());
    EXPECT_EQ(status(), u"error: Couldn't save the API key: Keychain error (status -25291)"_s);
    EXPECT_EQ(settings->apiKeyDraft(), u"sk-1"_s);
}

TEST_F(SettingsViewModelTest, AnotherCommandDoesNothingWhileAKeyIsBeingSaved)
{
    recordShownNotice();
    keychain->hangNext();
    settings->setApiKeyDraft(u"sk-1"_s);
    settings->save();
    runUntilIdle();
    keychain->waitForHang();

    settings->setModel(u"llama4"_s);
    settings->save();
    settings->removeKey();
    EXPECT_EQ(store.loadAIConfig(), localConfig);
    keychain->letGo();
    waitForKeyChange();

    EXPECT_EQ(keychainCalls(), QStringList{u"save sk-1 custom"_s});
    EXPECT_EQ(announcements, 1);
    EXPECT_EQ(settings->model(), u"llama4"_s);
}

TEST_F(SettingsViewModelTest, AKeyTypedWhileAnotherIsSavedStays)
{
    recordShownNotice();
    keychain->hangNext();
    settings->setApiKeyDraft(u"sk-1"_s);
    settings->save();
    runUntilIdle();
    keychain->waitForHang();

    settings->setApiKeyDraft(u"sk-2"_s);
    keychain->letGo();
    waitForKeyChange();

    EXPECT_EQ(settings->apiKeyDraft(), u"sk-2"_s);
    EXPECT_EQ(keychain->storedKey(AIProvider::custom), u"sk-1"_s);
    EXPECT_EQ(status(), u"Saved."_s);
}

TEST_F(SettingsViewModelTest, ASaveThatEndsUnderAnotherProviderConcernsItsOwn)
{
    recordShownNotice();
    keychain->hangNext();
    settings->setApiKeyDraft(u"sk-1"_s);
    settings->save();
    runUntilIdle();
    keychain->waitForHang();

    settings->setProvider(AIProvider::openAI);
    keychain->letGo();
    runUntil([this] { return !settings->isChangingKey() && settings->isKeyStateKnown(); });

    EXPECT_FALSE(settings->hasSavedKey());
    EXPECT_EQ(presence.isKnownMissing(AIProvider::custom), false);
    EXPECT_EQ(presence.isKnownMissing(AIProvider::openAI), std::nullopt);
    EXPECT_EQ(settings->apiKeyDraft(), QString());
    EXPECT_EQ(status(), u"Saved."_s);
}

TEST_F(SettingsViewModelTest, GoingAwayWhileTheKeyIsSavedHarmsNothing)
{
    recordShownNotice();
    keychain->hangNext();
    settings->setApiKeyDraft(u"sk-1"_s);
    settings->save();
    runUntilIdle();
    keychain->waitForHang();

    settings.reset();
    keychain->letGo();

    EXPECT_EQ(keychainCalls(), QStringList{u"save sk-1 custom"_s});
    EXPECT_EQ(keychain->storedKey(AIProvider::custom), u"sk-1"_s);
    EXPECT_EQ(announcements, 0);
}

// Removing a key

TEST_F(SettingsViewModelTest, RemovesTheKeyWithoutAnAnnouncement)
{
    keychain->store(u"sk-1"_s, AIProvider::custom);
    checkSavedKey();
    published.clear();

    settings->removeKey();
    EXPECT_TRUE(settings->isChangingKey());
    waitForKeyChange();

    EXPECT_EQ(keychain->storedKey(AIProvider::custom), std::nullopt);
    EXPECT_FALSE(settings->hasSavedKey());
    EXPECT_TRUE(settings->isKeyStateKnown());
    EXPECT_EQ(presence.isKnownMissing(AIProvider::custom), true);
    EXPECT_EQ(status(), u"API key removed."_s);
    EXPECT_EQ(announcements, 0);
    EXPECT_EQ(published, QStringList({u"isChangingKey"_s, u"isChangingKey"_s, u"hasSavedKey"_s,
                                      u"statusMessage"_s}));
}

TEST_F(SettingsViewModelTest, ARefusedRemovalKeepsTheKey)
{
    keychain->store(u"sk-1"_s, AIProvider::custom);
    checkSavedKey();
    keychain->refuseNext(lockedStatus);

    settings->removeKey();
    waitForKeyChange();

    EXPECT_EQ(status(), u"error: Couldn't remove the API key: Keychain error (status -25308)"_s);
    EXPECT_TRUE(settings->hasSavedKey());
    EXPECT_FALSE(settings->isKeyRefused());
    EXPECT_EQ(presence.isKnownMissing(AIProvider::custom), false);
}

TEST_F(SettingsViewModelTest, ARemovalKeepsTheTypedKey)
{
    settings->setApiKeyDraft(u"sk-2"_s);

    settings->removeKey();
    waitForKeyChange();

    EXPECT_EQ(settings->apiKeyDraft(), u"sk-2"_s);
}

TEST_F(SettingsViewModelTest, ARemovalThatEndsUnderAnotherProviderConcernsItsOwn)
{
    keychain->store(u"sk-1"_s, AIProvider::custom);
    keychain->store(u"sk-2"_s, AIProvider::openAI);
    keychain->hangNext();
    settings->removeKey();
    runUntilIdle();
    keychain->waitForHang();

    settings->setProvider(AIProvider::openAI);
    keychain->letGo();
    runUntil([this] { return !settings->isChangingKey() && settings->isKeyStateKnown(); });

    EXPECT_TRUE(settings->hasSavedKey());
    EXPECT_EQ(keychain->storedKey(AIProvider::openAI), u"sk-2"_s);
    EXPECT_EQ(presence.isKnownMissing(AIProvider::custom), true);
}

TEST_F(SettingsViewModelTest, NoKeyIsRemovedWhileASaveWaitsForItsNotice)
{
    settings->setApiKeyDraft(u"sk-1"_s);
    settings->save();

    settings->removeKey();

    EXPECT_FALSE(settings->isChangingKey());
    EXPECT_EQ(keychainCalls(), QStringList());
}

TEST_F(SettingsViewModelTest, ACheckThatWasAskedBeforeARemovalDoesNotUndoIt)
{
    hangWhileTheKeyIsRead();

    settings->removeKey();
    keychain->letGo();
    waitForKeyChange();

    EXPECT_EQ(keychainCalls(), QStringList({u"read custom"_s, u"delete custom"_s}));
    EXPECT_FALSE(settings->hasSavedKey());
    EXPECT_EQ(presence.isKnownMissing(AIProvider::custom), true);
}

// Appearance

TEST_F(SettingsViewModelTest, AnAppearanceIsAppliedAndStoredAtOnce)
{
    settings->chooseAppearance(2);

    EXPECT_EQ(settings->appearance(), AppAppearance::dark);
    EXPECT_EQ(settings->appearanceIndex(), 2);
    EXPECT_EQ(appearance.appearance(), AppAppearance::dark);
    EXPECT_EQ(store.loadAppearance(), AppAppearance::dark);
    EXPECT_EQ(published, QStringList{u"appearance"_s});
    EXPECT_EQ(announcements, 0);
}

TEST_F(SettingsViewModelTest, AnAppearanceThatIsNoneOrTheCurrentOneDoesNothing)
{
    settings->chooseAppearance(0);
    settings->chooseAppearance(3);
    settings->chooseAppearance(-1);

    EXPECT_EQ(published, QStringList());
    EXPECT_EQ(defaults.text(u"appAppearance"_s), std::nullopt);
}

TEST_F(SettingsViewModelTest, AnAppearanceSetElsewhereIsShown)
{
    appearance.setAppearance(AppAppearance::light);

    EXPECT_EQ(settings->appearanceIndex(), 1);
    EXPECT_EQ(published, QStringList{u"appearance"_s});
}

} // namespace
} // namespace vantrel::test
