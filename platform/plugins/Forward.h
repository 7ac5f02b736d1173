#pragma once

// Forward declarations of the plug-ins' types, for headers that only pass them around.
namespace engine::plugins {

class AndroidJavaClass;
class AndroidJavaObject;
class Application;
class GalleryNames;
class JavaClassRegistry;
class LocalNotifications;
class Permission;
class PhotoGallery;
class ProcessOpener;
class ShareSheet;
struct JavaClass;
struct JavaConstructor;
struct JavaMethod;
struct NotificationRequest;
struct ScheduledNotification;

}  // namespace engine::plugins
