import { useEffect, useState } from "react";
import Cropper, { type Area, type Point } from "react-easy-crop";
import { useTranslation } from "react-i18next";
import { Button } from "./Button";
import { Dialog } from "./Dialog";

export interface ImageUpdateProps {
  variant?: "logo" | "avatar" | "space";
  image: string;
  setImage: (image: string) => void;
  onChange: (cropped: string) => void;
}

export function outputSize(variant: ImageUpdateProps["variant"]): { width: number; height: number } {
  return variant === "logo" ? { width: 300, height: 200 } : { width: 150, height: 150 };
}

function loadImage(src: string): Promise<HTMLImageElement> {
  return new Promise((resolve, reject) => {
    const img = new Image();
    img.onload = () => resolve(img);
    img.onerror = () => reject(new Error("image failed to load"));
    img.src = src;
  });
}

/** Copies the crop rectangle at the picture's own resolution and scales it to the output size as PNG. */
export async function cropImage(src: string, area: Area, size: { width: number; height: number }): Promise<string> {
  const img = await loadImage(src);
  const canvas = document.createElement("canvas");
  canvas.width = size.width;
  canvas.height = size.height;
  const ctx = canvas.getContext("2d");
  if (!ctx) throw new Error("no 2d context");
  ctx.imageSmoothingEnabled = true;
  ctx.imageSmoothingQuality = "high";
  ctx.drawImage(
    img,
    Math.round(area.x),
    Math.round(area.y),
    Math.round(area.width),
    Math.round(area.height),
    0,
    0,
    size.width,
    size.height,
  );
  return canvas.toDataURL("image/png");
}

/** Crop dialog that turns a chosen picture into a logo or an avatar. */
export function ImageUpdate({ variant = "avatar", image, setImage, onChange }: ImageUpdateProps) {
  const { t } = useTranslation();
  const [crop, setCrop] = useState<Point>({ x: 0, y: 0 });
  const [zoom, setZoom] = useState(1);
  const [area, setArea] = useState<Area | null>(null);
  const logo = variant === "logo";

  useEffect(() => {
    setCrop({ x: 0, y: 0 });
    setZoom(1);
    setArea(null);
  }, [image]);

  const accept = async () => {
    if (area) {
      try {
        onChange(await cropImage(image, area, outputSize(variant)));
      } catch {
        // An unreadable picture gives no result; the dialog still closes.
      }
    }
    setImage("");
  };

  return (
    <Dialog open={Boolean(image)} onOpenChange={(open) => !open && setImage("")}>
      <Dialog.Content
        id="image-update-modal"
        variant="dark"
        enableClose={false}
        className="gap-4 rounded-xl border border-primaryBorder bg-primary p-5 shadow-dialog"
      >
        <Dialog.Title>{logo ? t("vestrel.crop_logo", "Crop logo") : t("general.cropimage", "Crop image")}</Dialog.Title>
        {logo && (
          <p className="m-0 text-[12px] text-secondaryText">
            {t("vestrel.crop_logo_hint", "Recommended 3:2 ratio · 300×200px output")}
          </p>
        )}
        <div
          className="relative overflow-hidden rounded-lg border border-primaryBorder"
          style={logo ? { width: 480, height: 340 } : { width: 400, height: 400 }}
        >
          <Cropper
            image={image}
            crop={crop}
            zoom={zoom}
            minZoom={1}
            maxZoom={3}
            aspect={logo ? 3 / 2 : 1}
            objectFit="contain"
            cropShape="rect"
            showGrid={false}
            onCropChange={setCrop}
            onZoomChange={setZoom}
            onCropComplete={(_, pixels) => setArea(pixels)}
          />
        </div>
        <input
          type="range"
          aria-label={t("vestrel.zoom", "Zoom")}
          min={1}
          max={3}
          step={0.1}
          value={zoom}
          onChange={(e) => setZoom(Number(e.target.value))}
          className="w-full accent-blue"
          style={{ maxWidth: logo ? 480 : 400 }}
        />
        <div className="flex w-full justify-end gap-2.5">
          <Button variant="secondary" onClick={() => setImage("")}>
            {t("general.discard", "Discard")}
          </Button>
          <Button variant="primary" onClick={() => void accept()}>
            {t("general.accept", "Accept")}
          </Button>
        </div>
      </Dialog.Content>
    </Dialog>
  );
}
