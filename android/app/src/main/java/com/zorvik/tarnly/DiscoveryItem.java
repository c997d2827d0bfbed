package com.zorvik.tarnly;

import android.app.Activity;
import android.view.Gravity;
import android.view.View;
import android.widget.Button;
import android.widget.FrameLayout;

import com.util.Helper;
import com.zorvik.plankfall.R;

/** The partner's discovery item: a "More games" button over the main menu. */
public final class DiscoveryItem {
  private static final String LINK = "https://zorvik.example/games";
  private static Activity activity;
  private static Button button;

  private DiscoveryItem() {}

  public static void attach(Activity owner, FrameLayout root) {
    activity = owner;
    button = new Button(owner);
    button.setText(R.string.more_games);
    button.setVisibility(View.GONE);
    button.setOnClickListener(v -> Helper.openUri(LINK));
    root.addView(button, new FrameLayout.LayoutParams(FrameLayout.LayoutParams.WRAP_CONTENT,
        FrameLayout.LayoutParams.WRAP_CONTENT, Gravity.TOP | Gravity.END));
  }

  public static void startDiscoveryItem() {
    onUi(() -> button.setVisibility(View.VISIBLE));
  }

  /** Top right, clear of the menu's own buttons. */
  public static void setDiscoveryItemPos() {
    onUi(() -> {
      FrameLayout.LayoutParams p = (FrameLayout.LayoutParams) button.getLayoutParams();
      int margin = (int) (16 * activity.getResources().getDisplayMetrics().density);
      p.setMargins(margin, margin, margin, margin);
      button.setLayoutParams(p);
    });
  }

  public static void stopDiscoveryItem() {
    onUi(() -> button.setVisibility(View.GONE));
  }

  private static void onUi(Runnable r) {
    if (activity != null && button != null) activity.runOnUiThread(r);
  }
}
