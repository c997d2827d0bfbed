package com.util;

import android.app.AlarmManager;
import android.app.Notification;
import android.app.NotificationChannel;
import android.app.NotificationManager;
import android.app.PendingIntent;
import android.content.BroadcastReceiver;
import android.content.Context;
import android.content.Intent;
import android.os.Build;

import com.zorvik.Plankfall;
import com.zorvik.plankfall.R;

/**
 * Local reminder: the library reports the level the player has reached; a notification two days
 * after the last report invites them back to it. Each report moves the reminder.
 */
public final class MyNotificationManager {
  private static final long DELAY_MS = 2L * 24 * 60 * 60 * 1000;
  private static final String CHANNEL = "reminders";
  private static final String EXTRA_LEVEL = "level";

  private MyNotificationManager() {}

  public static void setCurrentLevel(int level) {
    Plankfall activity = Plankfall.current();
    if (activity == null || level < 1) return;
    Context app = activity.getApplicationContext();
    Intent intent = new Intent(app, Reminder.class).putExtra(EXTRA_LEVEL, level);
    PendingIntent pending = PendingIntent.getBroadcast(app, 0, intent,
        PendingIntent.FLAG_UPDATE_CURRENT | PendingIntent.FLAG_IMMUTABLE);
    AlarmManager alarms = (AlarmManager) app.getSystemService(Context.ALARM_SERVICE);
    if (alarms != null) alarms.set(AlarmManager.RTC, System.currentTimeMillis() + DELAY_MS, pending);
  }

  /** Posts the reminder when the alarm goes off. */
  public static final class Reminder extends BroadcastReceiver {
    @Override
    public void onReceive(Context context, Intent intent) {
      NotificationManager manager = (NotificationManager) context.getSystemService(Context.NOTIFICATION_SERVICE);
      if (manager == null) return;
      if (Build.VERSION.SDK_INT >= 26) {
        manager.createNotificationChannel(new NotificationChannel(CHANNEL,
            context.getString(R.string.reminder_channel), NotificationManager.IMPORTANCE_DEFAULT));
      }
      Intent open = new Intent(context, Plankfall.class).addFlags(Intent.FLAG_ACTIVITY_NEW_TASK);
      PendingIntent tap = PendingIntent.getActivity(context, 0, open, PendingIntent.FLAG_IMMUTABLE);
      Notification.Builder builder = Build.VERSION.SDK_INT >= 26
          ? new Notification.Builder(context, CHANNEL) : new Notification.Builder(context);
      builder.setSmallIcon(android.R.drawable.star_on)
          .setContentTitle(context.getString(R.string.app_name))
          .setContentText(context.getString(R.string.reminder_text, intent.getIntExtra(EXTRA_LEVEL, 1)))
          .setContentIntent(tap)
          .setAutoCancel(true);
      try {
        manager.notify(1, builder.build());
      } catch (SecurityException e) {
        // notifications not allowed by the player
      }
    }
  }
}
