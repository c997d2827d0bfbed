#pragma once

#include <string>

// Every sound of the game by number: effects 0..8, music tracks 0..3. The two
// switches live in the settings store ("sound", "music").
class MediaPlayer {
 public:
  MediaPlayer() = delete;

  enum Effect {
    kButtonClick = 0,
    kLevelCompleted = 1,
    kLevelLose = 2,
    kSlice = 3,
    kStar1 = 4,
    kStar2 = 5,
    kStar3 = 6,
    kBoxCut = 7,
    kDoorSlide = 8,
  };
  enum Music { kMenuMusic = 0, kTheme1Music = 1, kTheme2Music = 2, kTheme3Music = 3 };

  static constexpr int kEffectCount = 9;
  static constexpr int kMusicCount = 4;

  // Effects first, then music n at kEffectCount + n. Out of range gives "".
  static const char* soundPath(int index);
  static const char* effectPath(int effect);
  static const char* musicPath(int track);

  static int playSoundEffect(int effect);
  static void playBackgroundMusic(int track, bool loop);

  static bool isSoundEnabled();
  static bool isMusicEnabled();
  static void setSoundEnabled(bool enabled);
  static void setMusicEnabled(bool enabled);

  static void PauseBackGroundMusic(int unused = 0);
  static void ResumeBackGroundMusic(int unused = 0);
  static void StopBackgroundMusic();
  static void StopAllEffects();
  static void setSoundEffectVolume(float volume);
  static void setMusicVolume(float volume);
};
