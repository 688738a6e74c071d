import { Lock } from "lucide-react";
import { lucideDrawing } from "../drawing";

export const qvLock = lucideDrawing(Lock, "qvLock");
