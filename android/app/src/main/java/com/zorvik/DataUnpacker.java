package com.zorvik;

import android.content.Context;
import android.content.pm.PackageInfo;
import android.content.res.AssetManager;
import android.util.Log;

import java.io.File;
import java.io.FileOutputStream;
import java.io.IOException;
import java.io.InputStream;
import java.io.OutputStream;

/**
 * The library reads its data from files: the packaged data folder (the APK's assets) is copied
 * to the app's private storage once per app version.
 */
final class DataUnpacker {
  private DataUnpacker() {}

  static String unpack(Context context) {
    File dir = new File(context.getFilesDir(), "data");
    File stamp = new File(dir, ".version");
    String version = "0";
    try {
      PackageInfo info = context.getPackageManager().getPackageInfo(context.getPackageName(), 0);
      version = String.valueOf(info.lastUpdateTime);
    } catch (Exception e) {
      Log.w("Plankfall", "no package info", e);
    }
    if (stamp.isFile() && version.equals(read(stamp))) return dir.getAbsolutePath();
    deleteTree(dir);
    try {
      copy(context.getAssets(), "", dir);
      try (OutputStream out = new FileOutputStream(stamp)) {
        out.write(version.getBytes("UTF-8"));
      }
    } catch (IOException e) {
      Log.e("Plankfall", "could not unpack the game data", e);
    }
    return dir.getAbsolutePath();
  }

  private static void copy(AssetManager assets, String path, File target) throws IOException {
    String[] children = assets.list(path);
    if (children != null && children.length > 0) {
      target.mkdirs();
      for (String child : children) copy(assets, path.isEmpty() ? child : path + "/" + child, new File(target, child));
      return;
    }
    try (InputStream in = assets.open(path); OutputStream out = new FileOutputStream(target)) {
      byte[] buffer = new byte[64 * 1024];
      for (int n; (n = in.read(buffer)) > 0;) out.write(buffer, 0, n);
    } catch (IOException e) {
      // An empty folder lists no children and cannot be opened: keep it as a folder.
      target.mkdirs();
    }
  }

  private static String read(File file) {
    try (InputStream in = new java.io.FileInputStream(file)) {
      java.io.ByteArrayOutputStream bytes = new java.io.ByteArrayOutputStream();
      byte[] buffer = new byte[256];
      for (int n; (n = in.read(buffer)) > 0;) bytes.write(buffer, 0, n);
      return bytes.toString("UTF-8");
    } catch (IOException e) {
      return "";
    }
  }

  private static void deleteTree(File file) {
    File[] children = file.listFiles();
    if (children != null) for (File child : children) deleteTree(child);
    file.delete();
  }
}
