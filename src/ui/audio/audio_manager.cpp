#include "ui/audio/audio_manager.h"

#include "persistence/user_default.h"
#include "platform/audio/audio_device.h"
#include "platform/audio/synth_clips.h"
#include "platform/engine/game_object.h"
#include "platform/engine/scenes.h"
#include "platform/engine/world.h"

namespace umb {

bool AudioManager::getHasSound() {
  _hasSound = UserDefault::GetInt(KEY_SOUND, 1, false) == 1;
  return _hasSound;
}

void AudioManager::setHasSound(bool sound) {
  _hasSound = sound;
  UserDefault::SetInt(KEY_SOUND, sound ? 1 : 0, false);
  UserDefault::Flush();
}

void AudioManager::playSound(SoundType type) {
  AudioManager* m = _instance;
  if (!m || !_hasSound) return;
  const auto& players = m->_audioSources;
  // A scene with fewer effect players than the usual two still plays on what it has.
  if (players.size() < 2) return;
  AudioSource* player = players[1];
  if (player->isPlaying() && players.size() > 2) player = players[2];
  player->setClip(m->GetClip(type));
  player->Play();
}

void AudioManager::turnOnSound() {
  if (!_instance) return;
  setHasSound(true);
  if (AudioSource* music = _instance->Music(); music && !music->isPlaying()) music->Play();
}

void AudioManager::turnOffSound() {
  if (!_instance) return;
  setHasSound(false);
  for (AudioSource* s : _instance->_audioSources) s->Stop();
}

void AudioManager::pauseBackgroundMusic() {
  if (!_instance) return;
  if (AudioSource* music = _instance->Music(); music && music->isPlaying()) music->Pause();
}

void AudioManager::resumeBackgroundMusic() {
  if (!_instance) return;
  if (AudioSource* music = _instance->Music(); music && !music->isPlaying() && getHasSound()) music->UnPause();
}

void AudioManager::StopBGM() {
  if (!_instance) return;
  if (AudioSource* music = _instance->Music(); music && music->isPlaying()) music->Stop();
}

void AudioManager::StartBGM() {
  if (!_instance) return;
  if (AudioSource* music = _instance->Music(); music && _hasSound && !music->isPlaying()) music->Play();
}

bool AudioManager::isMusicPaused() {
  if (!_instance) return true;
  if (AudioSource* music = _instance->Music(); music && music->isPlaying()) return false;
  return getHasSound();
}

AudioClipPtr AudioManager::GetClip(SoundType type) const {
  for (const auto& s : soundList)
    if (s.GetType() == type) return s.GetClip();
  return nullptr;
}

void AudioManager::Awake() {
  if (NotDestroyed(_instance)) return;
  _instance = this;
  DontDestroyOnLoad(gameObject());
  _audioSources = gameObject()->GetComponents<AudioSource>();
  if (getHasSound())
    if (AudioSource* music = Music()) music->Play();
}

void AudioManager::OnDestroy() {
  if (_instance == this) _instance = nullptr;
}

namespace {

/// Built once: the music takes a moment to synthesise and every menu visit would otherwise repeat it.
const std::vector<SoundObject>& DefaultSoundList() {
  static const std::vector<SoundObject> list = {
      {SoundType::APPEAR, SynthClips::Appear()}, {SoundType::DIE, SynthClips::Die()},
      {SoundType::GOAL, SynthClips::Goal()},     {SoundType::JUMP, SynthClips::Jump()},
      {SoundType::PORTAL, SynthClips::Portal()}, {SoundType::WALL, SynthClips::Wall()},
      {SoundType::GRAVITY, SynthClips::Gravity()}, {SoundType::CLICK, SynthClips::Click()},
      {SoundType::OPEN_DOOR, SynthClips::OpenDoor()}, {SoundType::GET_KEY, SynthClips::GetKey()},
  };
  return list;
}

const AudioClipPtr& DefaultMusic() {
  static const AudioClipPtr music = SynthClips::Music();
  return music;
}

}  // namespace

GameObject* AudioManager::CreateDefault(Transform* parent) {
  // The device must outlive the cached clips (statics end in reverse order), so it is made first.
  AudioDevice& device = AudioDevice::Instance();
  // With a real device the sounds are made on a worker (the effects first, they are short); the first frame
  // waits for none of them, and without sound they are never made.
  static bool prepared = false;
  if (!device.isNull() && !prepared) {
    prepared = true;
    std::vector<AudioClipPtr> clips;
    for (const auto& s : DefaultSoundList()) clips.push_back(s.GetClip());
    clips.push_back(DefaultMusic());
    AudioClip::PrepareInOrder(std::move(clips));
  }
  World::BuildScope build;  // the manager must see its players and sound list when it wakes
  GameObject* go = GameObject::Create("AudioManager", parent);
  go->AddComponent<AudioSource>(true, DefaultMusic());
  go->AddComponent<AudioSource>(false);
  go->AddComponent<AudioSource>(false);
  go->AddComponent<AudioManager>()->soundList = DefaultSoundList();
  return go;
}

void AudioManager::RegisterTemplate() { Templates::Register(std::string(kTemplatePath), &AudioManager::CreateDefault); }

}  // namespace umb
