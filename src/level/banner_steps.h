// The banner steps the level scenes share, said once.
#pragma once

namespace rs {

class GameObject;

// The adaptive banner and its strip follow the remote switch; in the ad-free-aware form the
// strip stays hidden during an ad-free period (the banner is still asked for).
void adaptiveBarStep(GameObject* bannerAdBar, bool adFreeAware);
// The panel banner step: the normal banner goes, a panel banner comes.
void panelBannerStep();
// The medium rectangle when one is loaded, else the Audience Network rectangle.
void showPanelBanner();
// The medium rectangle goes, and the Audience Network rectangle when it is showing.
void hideMediumAndFacebookBanners();

}  // namespace rs
